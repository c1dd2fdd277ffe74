#include "raster/picture_clock.h"

#include "console/blink_timing.h"
#include "console/timing.h"

namespace raster {

namespace {

constexpr std::uint64_t cursor_frames = 8;

bool has_blinking_cells(const console::Display& display) {
    if (display.bright_background) return false;
    for (std::size_t offset = 1; offset < display.text_page.size(); offset += console::cell_bytes) {
        if ((display.text_page[offset] & 0x80) != 0) return true;
    }
    return false;
}

// Frames between changes of the picture; 0 for a still one. The cursor's turns fall on every
// other one of the blink's.
std::uint64_t change_frames(const console::Display& display) {
    if (console::cursor_visible(display)) return cursor_frames;
    if (has_blinking_cells(display)) return console::blink_frames;
    return 0;
}

}  // namespace

std::uint64_t frame_at(std::uint64_t now_us) { return now_us * console::refresh_hz / 1'000'000; }

std::uint64_t picture_phase(const console::Display& display, std::uint64_t frame) {
    const std::uint64_t frames = change_frames(display);
    return frames == 0 ? 0 : frame / frames;
}

std::uint64_t next_picture_change_us(const console::Display& display, std::uint64_t now_us) {
    const std::uint64_t frames = change_frames(display);
    if (frames == 0) return console::forever_us;
    return console::retrace_start_us((frame_at(now_us) / frames + 1) * frames);
}

}  // namespace raster
