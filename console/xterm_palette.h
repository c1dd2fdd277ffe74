#pragma once

// The xterm 256-colour palette beyond its 16 system colours: entries 16..231 a 6x6x6 cube of
// these levels (entry 16 + 36 r + 6 g + b), entries 232..255 a ramp of greys 8, 18, ..., 238.
// The 16 system colours are whatever the terminal makes of them.

#include <array>
#include <cstdint>

namespace console {

inline constexpr std::array<std::uint8_t, 6> xterm_cube_levels = {0, 95, 135, 175, 215, 255};
inline constexpr int xterm_cube_first = 16;
inline constexpr int xterm_grey_first = 232;

// Step 0..23 of the grey ramp.
constexpr std::uint8_t xterm_grey_level(int step) { return static_cast<std::uint8_t>(8 + step * 10); }

}  // namespace console
