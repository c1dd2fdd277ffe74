#include "console/screen.h"

namespace console {

void fill_screen(Machine& machine, std::uint8_t attribute, std::uint8_t character) {
    auto page = page_from(machine, 0);
    for (std::size_t offset = 0; offset < page.size(); offset += cell_bytes) {
        page[offset] = character;
        page[offset + 1] = attribute;
    }
    goto_cell(machine, 1, 1);
}

void clear_screen(Machine& machine) { fill_screen(machine, 0x07, ' '); }

void goto_cell(Machine& machine, std::uint8_t column, std::uint8_t row) {
    machine.display.cursor_column = column;
    machine.display.cursor_row = row;
}

std::uint16_t cell_offset(std::uint16_t column, std::uint16_t row) {
    return static_cast<std::uint16_t>((row - 1U) * line_bytes + (column - 1U) * cell_bytes);
}

void hide_cursor(Machine& machine) {
    machine.display.cursor_start = 0x26;
    machine.display.cursor_end = 0x07;
}

void show_cursor(Machine& machine) {
    machine.display.cursor_start = 0x05;
    machine.display.cursor_end = 0x06;
}

void set_bright_background(Machine& machine, bool on) { machine.display.bright_background = on; }

}  // namespace console
