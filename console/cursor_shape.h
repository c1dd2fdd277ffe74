#pragma once

// The scan lines the cursor covers in a character cell. Programs set the cursor shape as for the
// CGA's 8-line cells (the colour text mode's underline is start 6, end 7); the VGA BIOS, with
// its cursor emulation on (as after every mode set), rescales such a shape for the font's
// taller cells before it programs the CRT controller. For the 16-line font the underline 6-7,
// and the 5-6 our show_cursor sets, both become scan lines 13-14 (the second and third from the
// bottom, the 14th and 15th counted from 1): the same lines the BIOS's own mode 3 register table
// sets. The rules, for a shape start..end of the low 5 bits with 15 the cell's last line:
// - a start or end byte with any of bits 5-7 set is not rescaled (bit 5 hides the cursor);
// - end < start: from end to the last line, unless end is 0 (then it stays as given);
// - end <= 3: near the top, the same in any cell height: as given;
// - a tall shape (start + 2 < end): from line 8 (start > 2) or from start, to the last line;
// - otherwise a thin shape at the bottom: as many lines as it had, ending on the line above the
//   last one (start - end + 14 to 14).
// The CRT controller then draws the lines from start to end, none when end < start.

#include <cstdint>

namespace console {

struct CursorScanLines {
    int first = 0;  // 0 is the cell's top line
    int last = 0;   // inclusive; below first: no cursor line at all
    bool operator==(const CursorScanLines&) const = default;
};

inline constexpr int cursor_cell_lines = 16;

constexpr CursorScanLines cursor_scan_lines(std::uint8_t start, std::uint8_t end) {
    constexpr int last_line = cursor_cell_lines - 1;
    const int first = start & 0x1F;
    const int last = end & 0x1F;
    if ((start & 0xE0) != 0 || (end & 0xE0) != 0) return {first, last};
    if (last < first) return last == 0 ? CursorScanLines{first, last} : CursorScanLines{last, last_line};
    if (last <= 3) return {first, last};
    if (first + 2 < last) return {first > 2 ? (last_line + 1) / 2 : first, last_line};
    return {first - last + last_line - 1, last_line - 1};
}

static_assert(cursor_scan_lines(0x06, 0x07) == CursorScanLines{13, 14});  // the mode's own underline
static_assert(cursor_scan_lines(0x05, 0x06) == CursorScanLines{13, 14});
static_assert(cursor_scan_lines(0x00, 0x07) == CursorScanLines{0, 15});  // a block

}  // namespace console
