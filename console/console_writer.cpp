#include "console/console_writer.h"

#include <algorithm>

#include "console/program_end.h"

namespace console {

namespace {

// Scrolls the whole page up one row; the new bottom row is blank in text_attribute.
void scroll_up(Machine& machine) {
    auto& page = machine.text_page;
    std::copy(page.begin() + line_bytes, page.end(), page.begin());
    for (std::size_t offset = text_page_bytes - line_bytes; offset < text_page_bytes; offset += 2) {
        page[offset] = ' ';
        page[offset + 1] = machine.text_attribute;
    }
    ++machine.page_writes;
}

// A cursor beyond the last row (goto_cell does not check) comes back to it with the scroll.
void line_feed(Machine& machine) {
    if (machine.cursor_row >= screen_rows) {
        scroll_up(machine);
        machine.cursor_row = screen_rows;
    } else {
        ++machine.cursor_row;
    }
}

// A cursor outside the screen stores nothing but moves on as usual.
void store(Machine& machine, std::uint8_t byte) {
    const int column = machine.cursor_column;
    const int row = machine.cursor_row;
    if (column >= 1 && column <= screen_columns && row >= 1 && row <= screen_rows) {
        const std::size_t offset = static_cast<std::size_t>((row - 1) * screen_columns + column - 1) * 2;
        machine.text_page[offset] = byte;
        machine.text_page[offset + 1] = machine.text_attribute;
        ++machine.page_writes;
    }
    if (column >= screen_columns) {
        machine.cursor_column = 1;
        line_feed(machine);
    } else {
        ++machine.cursor_column;
    }
}

void write_bytes(Machine& machine, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        machine.console_stream.push_back({byte, machine.text_attribute});
        if (machine.recording_stop_message) machine.stop_message.push_back({byte, machine.text_attribute});
        switch (byte) {
        case 7:
            break;  // the front end sounds the bell from the stream
        case 8:
            if (machine.cursor_column > 1) --machine.cursor_column;
            break;
        case 10:
            line_feed(machine);
            break;
        case 13:
            machine.cursor_column = 1;
            break;
        default:
            store(machine, byte);
        }
    }
}

}  // namespace

void console_write(Machine& machine, std::string_view text) {
    stop_on_break(machine);
    write_bytes(machine, text);
}

void set_foreground(Machine& machine, std::uint8_t colour) {
    const std::uint8_t kept = machine.text_attribute & 0x70;
    machine.text_attribute = colour > 15 ? static_cast<std::uint8_t>(kept | 0x80 | (colour & 0x0F))
                                         : static_cast<std::uint8_t>(kept | colour);
}

void set_background(Machine& machine, std::uint8_t colour) {
    machine.text_attribute =
        static_cast<std::uint8_t>((machine.text_attribute & 0x8F) | ((colour & 7) << 4));
}

void stop_on_break(Machine& machine) {
    if (!machine.break_pressed) return;
    machine.break_pressed = false;
    machine.keyboard.clear();
    machine.pending_scan.reset();
    begin_stop_message(machine);
    write_bytes(machine, "^C\r\n");
    throw ProgramEnd{255};
}

void begin_stop_message(Machine& machine) {
    machine.recording_stop_message = true;
    machine.stop_message.clear();
}

}  // namespace console
