#include "tools/snapshot.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "fileio/checked_file.h"
#include "headless/headless_front_end.h"
#include "player/screen_copy.h"
#include "raster/image_scale.h"
#include "tools/headless_play.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

// What the machine shows once the keys are used up or the presentation has ended.
struct Shown {
    console::Display display;
    // The cells of the screen on view in the viewer, all its lines; none outside the viewer.
    std::optional<std::vector<std::uint8_t>> whole_screen;
};

// Every line of the screen in the range: the part line at its end filled out with the blanks
// of the cleared page it is drawn on, as the viewer shows a screen shorter than a page.
posix::Result<std::vector<std::uint8_t>> screen_lines(console::Machine& machine, player::Player& player,
                                                      const player::ScreenRange& range) {
    const std::int64_t size = player::range_size(range);
    const std::int64_t lines =
        std::min<std::int64_t>((size + console::line_bytes - 1) / console::line_bytes, console::max_screen_lines);
    const auto readable = static_cast<std::size_t>(std::min<std::int64_t>(size, lines * console::line_bytes));
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(lines) * console::line_bytes);
    for (std::size_t at = 0; at < cells.size(); at += console::cell_bytes) {
        cells[at] = ' ';
        cells[at + 1] = 0x07;
    }
    constexpr std::size_t most_a_read = 0xFFFF;
    try {
        for (std::size_t done = 0; done < readable; done += most_a_read) {
            const std::size_t count = std::min(most_a_read, readable - done);
            fileio::read_at(machine, player.data_file, static_cast<std::int32_t>(range.start + done),
                            std::span(cells).subspan(done, count), static_cast<std::uint16_t>(count));
        }
    } catch (const console::ProgramEnd&) {
        return posix::Problem{"the screen on view runs past the end of the presentation file"};
    }
    return cells;
}

posix::Result<Shown> play_to_end_of_keys(const SnapshotRequest& request) {
    // Only the display at the end is pictured: the frames before it are not kept.
    headless::HeadlessFrontEnd front_end(headless::HeadlessFrontEnd::last_frame_only);
    for (const console::KeyStroke& key : request.keys) front_end.type(key);
    Shown shown;
    const posix::Result<HeadlessPlayEnd> played = play_headless(
        request.presentation, front_end, [&](console::Machine& machine, player::Player& player) -> posix::Result<void> {
            shown.display = machine.display;
            if (!request.whole) return {};
            if (player.viewed_screen == player::ScreenRange{}) {
                return posix::Problem{"--whole pictures the screen on view, but the keys end where no screen is shown"};
            }
            posix::Result<std::vector<std::uint8_t>> lines = screen_lines(machine, player, player.viewed_screen);
            if (!lines) return posix::Problem{lines.problem()};
            shown.whole_screen = std::move(lines).value();
            return {};
        });
    if (!played) return posix::Problem{played.problem()};
    return shown;
}

// The picture in cells 8 pixels wide: each cell's ninth column, which only repeats the eighth or
// shows the background, is left out.
raster::Image without_ninth_columns(const raster::Image& image) {
    raster::Image narrow{image.width / raster::cell_width * 8, image.height, {}};
    narrow.rgba.reserve(static_cast<std::size_t>(narrow.width) * static_cast<std::size_t>(narrow.height) * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (x % raster::cell_width == raster::cell_width - 1) continue;
            const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
            narrow.rgba.insert(narrow.rgba.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                               image.rgba.begin() + static_cast<std::ptrdiff_t>(at + 4));
        }
    }
    return narrow;
}

std::uint64_t pixels_of(const SnapshotRequest& request, std::uint64_t lines) {
    const auto height = static_cast<int>(lines * raster::cell_height * static_cast<std::uint64_t>(request.scale));
    const std::uint64_t shown_height = request.aspect ? raster::four_by_three_height(height) : height;
    return shown_height * raster::image_width * static_cast<std::uint64_t>(request.scale);
}

}  // namespace

posix::Result<std::vector<console::KeyStroke>> parse_key_names(std::string_view names) {
    std::vector<console::KeyStroke> keys;
    std::size_t at = 0;
    for (;;) {
        at = names.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos) return keys;
        const std::size_t end = std::min(names.find_first_of(" \t\n", at), names.size());
        const std::string_view name = names.substr(at, end - at);
        const std::optional<console::KeyStroke> key = console::key_named(name);
        if (!key) {
            std::string known;
            for (const console::NamedKey& named : console::named_keys) known += std::string(named.name) + " ";
            return posix::Problem{"no key is named \"" + std::string(name) + "\"; keys are " + known +
                                  "or a single character such as B"};
        }
        keys.push_back(*key);
        at = end;
    }
}

posix::Result<raster::Image> snapshot_image(const SnapshotRequest& request) {
    if (const posix::Result<void> playable = check_playable(request.presentation); !playable) {
        return posix::Problem{playable.problem()};
    }
    const posix::Result<raster::Font> font = raster::read_font_file(request.font);
    if (!font) return posix::Problem{font.problem()};
    const posix::Result<Shown> shown = play_to_end_of_keys(request);
    if (!shown) return posix::Problem{shown.problem()};
    const Shown& screen = shown.value();
    raster::Image image;
    if (screen.whole_screen) {
        const std::uint64_t lines = screen.whole_screen->size() / console::line_bytes;
        if (const std::uint64_t pixels = pixels_of(request, lines); pixels > max_snapshot_pixels) {
            return posix::Problem{"the screen on view has " + std::to_string(lines) + " lines, a picture of " +
                                  std::to_string(pixels) + " pixels, more than the " +
                                  std::to_string(max_snapshot_pixels) + " a snapshot may have"};
        }
        image = raster::render_lines(*screen.whole_screen, screen.display, font.value(), 0);
    } else {
        image = raster::render(screen.display, font.value(), 0);
    }
    return shaped(std::move(image), request.cell_pixels, request.scale, request.aspect);
}

raster::Image shaped(raster::Image image, int cell_pixels, int scale, bool aspect) {
    if (cell_pixels == 8) image = without_ninth_columns(image);
    if (scale != 1) image = raster::scaled(image, scale);
    if (aspect) image = raster::stretched_to_four_by_three(image);
    return image;
}

}  // namespace tools
