#pragma once

// The VGA blinks attribute-bit-7 cells by itself, toggling every 16 frames (about 229 ms at
// 70 Hz), and the cursor twice as fast, every 8 frames. A front end whose display blinks at its
// own rate or not at all keeps this clock and redraws at each change.

#include <cstdint>

#include "console/timing.h"

namespace console {

inline constexpr std::uint64_t blink_frames = 16;
inline constexpr std::uint64_t cursor_blink_frames = 8;

// The frame being shown at now_us: frame n starts at retrace_start_us(n).
constexpr std::uint64_t frame_at(std::uint64_t now_us) { return now_us * refresh_hz / 1'000'000; }

// Both phases start shown at frame 0.
constexpr bool blink_visible_in_frame(std::uint64_t frame) { return frame / blink_frames % 2 == 0; }
constexpr bool cursor_shown_in_frame(std::uint64_t frame) { return frame / cursor_blink_frames % 2 == 0; }

constexpr std::uint64_t blink_half_period(std::uint64_t now_us) { return frame_at(now_us) / blink_frames; }

// True in the half period in which blinking cells show their glyph.
constexpr bool blink_visible_at(std::uint64_t now_us) { return blink_visible_in_frame(frame_at(now_us)); }

// The first moment after now_us at which the blink phase turns.
constexpr std::uint64_t next_blink_change_us(std::uint64_t now_us) {
    return retrace_start_us((blink_half_period(now_us) + 1) * blink_frames);
}

}  // namespace console
