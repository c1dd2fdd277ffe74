#pragma once

// The shape of the PC's 80x25 colour text page, and of the screen images copied into it: a cell
// is a character byte and an attribute byte, a line 80 cells.

#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
inline constexpr std::size_t cell_bytes = 2;
inline constexpr std::size_t line_bytes = screen_columns * cell_bytes;    // 160
inline constexpr std::size_t text_page_bytes = line_bytes * screen_rows;  // 4,000

// Line counts are 16-bit: no screen is scrolled or drawn beyond this many lines.
inline constexpr std::uint16_t max_screen_lines = 65535;

}  // namespace console
