#pragma once

// The program's own screen, cursor and blink-mode primitives.

#include <cstdint>

#include "console/machine.h"

namespace console {

// All 2000 cells := (character, attribute) in one pass; cursor to column 1, row 1.
void fill_screen(Machine& machine, std::uint8_t attribute, std::uint8_t character);
// Blanks in light grey on black.
void clear_screen(Machine& machine);
// Unchecked, as the video BIOS takes it.
void goto_cell(Machine& machine, std::uint8_t column, std::uint8_t row);
// Byte offset of a cell in the text page, in 16-bit arithmetic.
std::uint16_t cell_offset(std::uint16_t column, std::uint16_t row);
void hide_cursor(Machine& machine);
void show_cursor(Machine& machine);
// on: attribute bit 7 selects bright backgrounds; off: it makes characters blink.
void set_bright_background(Machine& machine, bool on);

}  // namespace console
