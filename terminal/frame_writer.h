#pragma once

// The parts of a frame, each written as few bytes as the terminal's state allows, and each
// keeping the TerminalState true to what the terminal does with them.

#include <string>

#include "terminal/terminal_renderer.h"
#include "transcript/sgr.h"

namespace terminal {

// Rows top..bottom, whose content moves `rows` rows up (negative: down).
struct BandShift {
    int top = 1;
    int bottom = console::screen_rows;
    int rows = 0;
    bool operator==(const BandShift&) const = default;
};

// Scrolls the band in the terminal and in its state: a scroll region around it, delete lines at
// its top to move it up or insert lines there to move it down, and the region reset (both of
// which home the cursor). The rows that come in are blanks in the terminal's default background,
// which is set first: a scroll-in in a page colour would also colour the terminal's columns to
// the right of the page.
void write_band_shift(TerminalState& terminal, const BandShift& shift, std::string& out);

// Writes every cell that looks different from `wanted`, row by row, choosing for each run of
// blanks between writing spaces and erasing, and for each move the cheapest way.
void write_changed_cells(TerminalState& terminal, const PageLooks& wanted, ColourMode mode, std::string& out);

// Moves the cursor to a page cell.
void write_cursor_move(TerminalState& terminal, int column, int row, std::string& out);

using transcript::append_number;
// CUP to a cell, as short as it can be written.
void append_cursor_position(std::string& out, int column, int row);

}  // namespace terminal
