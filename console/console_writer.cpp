#include "console/console_writer.h"

#include <algorithm>
#include <vector>

#include "console/program_end.h"

namespace console {

namespace {

// Scrolls the whole page up one row; the new bottom row is blank in text_attribute.
void scroll_up(Machine& machine) {
    auto& page = machine.display.text_page;
    std::copy(page.begin() + line_bytes, page.end(), page.begin());
    for (std::size_t offset = text_page_bytes - line_bytes; offset < text_page_bytes; offset += cell_bytes) {
        page[offset] = ' ';
        page[offset + 1] = machine.runtime.text_attribute;
    }
    machine.front_end->page_written(false);
}

// A cursor beyond the last row (goto_cell does not check) comes back to it with the scroll.
void line_feed(Machine& machine) {
    if (machine.display.cursor_row >= screen_rows) {
        scroll_up(machine);
        machine.display.cursor_row = screen_rows;
    } else {
        ++machine.display.cursor_row;
    }
}

// A cursor outside the screen stores nothing but moves on as usual.
void store(Machine& machine, std::uint8_t byte) {
    const int column = machine.display.cursor_column;
    const int row = machine.display.cursor_row;
    if (column >= 1 && column <= screen_columns && row >= 1 && row <= screen_rows) {
        const std::size_t offset = static_cast<std::size_t>((row - 1) * screen_columns + column - 1) * cell_bytes;
        machine.display.text_page[offset] = byte;
        machine.display.text_page[offset + 1] = machine.runtime.text_attribute;
        machine.front_end->page_written(false);
    }
    if (column >= screen_columns) {
        machine.display.cursor_column = 1;
        line_feed(machine);
    } else {
        ++machine.display.cursor_column;
    }
}

void write_bytes(Machine& machine, std::string_view text) {
    std::vector<ConsoleByte> written;
    written.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        written.push_back({byte, machine.runtime.text_attribute});
        switch (byte) {
        case 7:
            break;  // the front end sounds the bell from the stream
        case 8:
            if (machine.display.cursor_column > 1) --machine.display.cursor_column;
            break;
        case 10:
            line_feed(machine);
            break;
        case 13:
            machine.display.cursor_column = 1;
            break;
        default:
            store(machine, byte);
        }
    }
    machine.front_end->console_written(written);
}

}  // namespace

void console_write(Machine& machine, std::string_view text) {
    stop_on_break(machine);
    write_bytes(machine, text);
}

void set_foreground(Machine& machine, std::uint8_t colour) {
    const std::uint8_t kept = machine.runtime.text_attribute & 0x70;
    machine.runtime.text_attribute = colour > 15 ? static_cast<std::uint8_t>(kept | 0x80 | (colour & 0x0F))
                                                 : static_cast<std::uint8_t>(kept | colour);
}

void set_background(Machine& machine, std::uint8_t colour) {
    machine.runtime.text_attribute =
        static_cast<std::uint8_t>((machine.runtime.text_attribute & 0x8F) | ((colour & 7) << 4));
}

void stop_on_break(Machine& machine) {
    if (!machine.keyboard.break_pressed) return;
    machine.keyboard.break_pressed = false;
    machine.keyboard.buffer.clear();
    machine.keyboard.pending_scan.reset();
    begin_stop_message(machine);
    write_bytes(machine, "^C\r\n");
    throw ProgramEnd{255};
}

void begin_stop_message(Machine& machine) { machine.front_end->stop_line_begins(); }

}  // namespace console
