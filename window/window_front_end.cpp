#include "window/window_front_end.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "console/program_end.h"
#include "console/typed_text.h"
#include "posix/clocks.h"
#include "posix/transfer.h"
#include "raster/picture_clock.h"
#include "window/key_mapping.h"
#include "window/lost_display.h"
#include "window/video_driver_choice.h"
#include "window/window_manager.h"

namespace window {

namespace {

// Room left on the screen for the window's frame and title bar.
constexpr int frame_allowance = 64;

void write_out(std::string_view bytes) {
    if (!bytes.empty()) posix::write_all(STDOUT_FILENO, bytes);
}

Size room_on_screen() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h - frame_allowance};
}

}  // namespace

struct WindowFrontEnd::Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Size picture;

    Video() = default;
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(Picture picture, Scaling scaling, const std::string& title,
                                                     std::string& problem) {
    // Signals keep their own actions: SDL would turn SIGINT and SIGTERM into a close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A display that is named but does not answer at once (its server busy, or still starting)
    // is asked again for a little over half a second before the terminal is taken instead.
    const char* named_drivers = SDL_getenv("SDL_VIDEODRIVER");
    const bool display_named = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    constexpr int tries = 4;
    constexpr Uint32 pause_ms = 200;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem = SDL_GetError();
            SDL_Quit();
            return nullptr;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || driver_shows_window(driver, named_drivers == nullptr ? "" : named_drivers)) break;
        problem = "no display answers; SDL offers only its \"" + std::string(driver) + "\" driver, which shows nothing";
        SDL_Quit();
        if (!display_named || attempt == tries) return nullptr;
        SDL_Delay(pause_ms);
    }
    auto video = std::make_unique<Video>();
    const Size size = first_window_size({raster::image_width, raster::image_height}, room_on_screen(), scaling);
    video->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                     size.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (video->window != nullptr) video->renderer = SDL_CreateRenderer(video->window, -1, 0);
    if (video->renderer == nullptr) {
        problem = SDL_GetError();
        return nullptr;
    }
    end_on_lost_display(video->window, window_closed_status);
    return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(std::move(video), std::move(picture), scaling));
}

WindowFrontEnd::WindowFrontEnd(std::unique_ptr<Video> video, Picture picture, Scaling scaling)
    : video_(std::move(video)),
      picture_(std::move(picture)),
      scaling_(scaling),
      bells_ring_(::isatty(STDOUT_FILENO) == 1) {}

WindowFrontEnd::~WindowFrontEnd() = default;

void WindowFrontEnd::console_written(std::span<const ConsoleByte> text) {
    transcript_.written(text, text_goes_to_page());
}

void WindowFrontEnd::stream(const Display& display) {
    std::string out = transcript_.take_stream(display.bright_background);
    const std::string bells = transcript_.take_bells();
    if (bells_ring_) out += bells;
    write_out(out + transcript_.take_standard_output());
}

void WindowFrontEnd::show_window(const Display& display) {
    stream(display);
    SDL_ShowWindow(video_->window);
    SDL_RaiseWindow(video_->window);
    shown_ = true;
    drawn_.reset();
}

void WindowFrontEnd::present(const Display& display) {
    if (video_ == nullptr) return;  // finished
    if (!shown_ && page_drawn_) show_window(display);
    stream(display);
    if (shown_) draw(display);
}

void WindowFrontEnd::draw(const Display& display) {
    const std::uint64_t frame = raster::frame_at(now_us());
    const std::uint64_t phase = raster::picture_phase(display, frame);
    if (drawn_ && drawn_->phase == phase && drawn_->display == display) return;
    const raster::Image image = picture_(display, frame);
    Video& video = *video_;
    if (video.texture == nullptr || video.picture != Size{image.width, image.height}) {
        if (video.texture != nullptr) SDL_DestroyTexture(video.texture);
        video.texture = SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          image.width, image.height);
        if (video.texture != nullptr) SDL_SetTextureScaleMode(video.texture, SDL_ScaleModeNearest);
        video.picture = {image.width, image.height};
    }
    if (video.texture != nullptr) SDL_UpdateTexture(video.texture, nullptr, image.rgba.data(), image.width * 4);
    drawn_ = Drawn{display, phase};
    redraw();
}

void WindowFrontEnd::redraw() {
    Video& video = *video_;
    Size area;
    SDL_GetRendererOutputSize(video.renderer, &area.width, &area.height);
    const Placement place = place_picture(video.picture, area, scaling_);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(video.renderer);
    if (video.texture != nullptr) SDL_RenderCopy(video.renderer, video.texture, nullptr, &target);
    SDL_RenderPresent(video.renderer);
}

void WindowFrontEnd::toggle_full_screen() {
    SDL_Window* window = video_->window;
    bool full = uncovered_.has_value() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (uncovered_ || (!full && !has_window_manager(window))) {
        cover_screen_by_hand(!full);
    } else {
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // No pointer over a presentation that fills the screen.
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    redraw();
}

void WindowFrontEnd::cover_screen_by_hand(bool cover) {
    SDL_Window* window = video_->window;
    if (cover) {
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) return;
        Place place;
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.width, &place.height);
        uncovered_ = place;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    } else {
        const Place place = *uncovered_;
        uncovered_.reset();
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, place.width, place.height);
        SDL_SetWindowPosition(window, place.x, place.y);
    }
}

void WindowFrontEnd::handle(const SDL_Event& event, Machine& machine) {
    switch (event.type) {
    case SDL_QUIT:
        throw console::ProgramEnd{window_closed_status};
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (drawn_) redraw();
        }
        break;
    case SDL_KEYDOWN: {
        const KeyPress press = map_key(event.key.keysym.sym, event.key.keysym.mod);
        drop_text_ = press.kind != KeyPress::Kind::text;
        switch (press.kind) {
        case KeyPress::Kind::keystroke:
            console::push_key(machine, press.key);
            break;
        case KeyPress::Kind::break_key:
            console::press_break(machine);
            break;
        case KeyPress::Kind::full_screen:
            toggle_full_screen();
            break;
        case KeyPress::Kind::text:
        case KeyPress::Kind::none:
            break;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (drop_text_) {
            drop_text_ = false;
        } else {
            for (const KeyStroke key : console::text_keys(event.text.text)) console::push_key(machine, key);
        }
        break;
    default:
        break;
    }
}

void WindowFrontEnd::wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) {
    // No key can come without the window.
    if (until_key && deadline_us == console::forever_us && !shown_) show_window(machine.display);
    const auto key_arrived = [&] {
        return machine.keyboard.break_pressed || (until_key && !machine.keyboard.buffer.empty());
    };
    bool last_look = false;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) handle(event, machine);
        if (key_arrived() || last_look) return;
        const std::uint64_t now = now_us();
        if (shown_) draw(machine.display);

        // Sleep until the deadline or the picture's next change, whichever comes first; past
        // the deadline, one more look at what has arrived.
        std::uint64_t wake_us = deadline_us;
        if (shown_) wake_us = std::min(wake_us, raster::next_picture_change_us(machine.display, now));
        if (deadline_us != console::forever_us && now >= deadline_us) last_look = true;
        bool got = false;
        if (wake_us == console::forever_us) {
            got = SDL_WaitEvent(&event) == 1;
        } else {
            // Rounded up, so that the wait never ends before the moment.
            const std::uint64_t wait_ms = wake_us > now ? (wake_us - now + 999) / 1000 : 0;
            got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint64_t>(wait_ms, INT_MAX))) == 1;
        }
        if (got) handle(event, machine);
    }
}

std::uint64_t WindowFrontEnd::now_us() { return posix::monotonic_us(); }

TimeOfDay WindowFrontEnd::time_of_day() {
    const posix::LocalTime now = posix::local_time_of_day();
    return {now.hours, now.minutes, now.seconds, now.hundredths};
}

void WindowFrontEnd::finish(const Display& display, int) {
    const bool stop_line_on_page = text_goes_to_page();
    video_.reset();
    shown_ = false;
    write_out(transcript_.take_ending(display.bright_background, stop_line_on_page));
}

}  // namespace window
