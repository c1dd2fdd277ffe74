#include "web/web_front_end.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "posix/clocks.h"
#include "posix/read_file.h"
#include "raster/picture_clock.h"
#include "web/key_mapping.h"
#include "web/page_calls.h"
#include "web/screen_text.h"

namespace web {

namespace {

// A program that only polls for keys still gives the browser its thread this often, so that
// keys can arrive and the page stays alive.
constexpr std::uint64_t longest_run_us = 16'000;
// The browser's cap on a file offered as a download is far above this; a file this size is no
// export of the player's.
constexpr std::size_t largest_download = 64 * 1024 * 1024;

std::string visible_text(const std::vector<ConsoleByte>& line) {
    std::string text;
    for (const ConsoleByte& written : line) {
        if (written.byte != '\r' && written.byte != '\n') text += console::cp437_utf8(written.byte);
    }
    return text;
}

}  // namespace

WebFrontEnd::WebFrontEnd(const raster::Font& font, const std::filesystem::path& directory)
    : font_(font), directory_(directory), written_(directory) {}

void WebFrontEnd::present(const Display& display) {
    draw(display);
    offer_exports();
}

void WebFrontEnd::tell_text(const console::TextPage& page) {
    if (told_ && *told_ == page) return;
    if (told_) {
        if (const std::optional<std::string> selected = selected_item(*told_, page)) announce_selected(*selected);
    }
    const std::string text = screen_text(page);
    if (!told_ || screen_text(*told_) != text) show_text(text);
    told_ = page;
}

void WebFrontEnd::draw(const Display& display) {
    tell_text(display.text_page);
    const std::uint64_t frame = raster::frame_at(now_us());
    const std::uint64_t phase = raster::picture_phase(display, frame);
    if (drawn_ && drawn_->phase == phase && drawn_->display == display) return;
    const raster::Image image = raster::render(display, font_, frame);
    show_pixels(image.rgba, image.width, image.height);
    drawn_ = Drawn{display, phase};
}

void WebFrontEnd::take_keys(Machine& machine) {
    PageKey page_key;
    while (next_page_key(page_key)) {
        const KeyPress press = map_key(page_key.key, page_key.code, page_key.held);
        if (press.kind == KeyPress::Kind::keystroke) console::push_key(machine, press.key);
        if (press.kind == KeyPress::Kind::break_key) console::press_break(machine);
    }
}

void WebFrontEnd::offer_exports() {
    for (const std::string& name : written_.look()) {
        const posix::Result<std::vector<std::uint8_t>> file = posix::read_file(
            directory_ / name,
            {.limit = posix::SizeLimit{largest_download, "a download", "no export is nearly as large"}});
        if (file) offer_download(name, file.value());
    }
}

void WebFrontEnd::sleep_until(std::uint64_t wake_us) {
    const std::uint64_t now = now_us();
    if (wake_us == console::forever_us) {
        sleep_until_key(-1);
    } else {
        sleep_until_key(wake_us > now ? static_cast<double>(wake_us - now) / 1000.0 : 0.0);
    }
    last_sleep_us_ = now_us();
}

void WebFrontEnd::wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) {
    const auto key_arrived = [&] {
        return machine.keyboard.break_pressed || (until_key && !machine.keyboard.buffer.empty());
    };
    bool last_look = false;
    for (;;) {
        take_keys(machine);
        if (key_arrived()) return;
        const std::uint64_t now = now_us();
        if (last_look || (deadline_us != console::forever_us && now >= deadline_us)) {
            // A deadline passed: one more look at the keys, after giving the browser its turn
            // when the program has long had the thread to itself.
            if (last_look || now - last_sleep_us_ < longest_run_us) {
                take_keys(machine);
                return;
            }
            last_look = true;
            sleep_until(now);
            continue;
        }
        draw(machine.display);
        offer_exports();
        sleep_until(std::min(deadline_us, raster::next_picture_change_us(machine.display, now)));
    }
}

std::uint64_t WebFrontEnd::now_us() { return posix::monotonic_us(); }

TimeOfDay WebFrontEnd::time_of_day() {
    const posix::LocalTime now = posix::local_time_of_day();
    return {now.hours, now.minutes, now.seconds, now.hundredths};
}

void WebFrontEnd::console_written(std::span<const ConsoleByte> text) {
    if (stop_line_begun_) stop_line_.insert(stop_line_.end(), text.begin(), text.end());
}

void WebFrontEnd::stop_line_begins() {
    stop_line_begun_ = true;
    stop_line_.clear();
}

void WebFrontEnd::finish(const Display& display, int status) {
    draw(display);
    offer_exports();
    report_end(status, stop_line_begun_ ? visible_text(stop_line_) : standard_output_);
}

}  // namespace web
