// A small program on the real terminal front end, for the end-to-end tests under tmux.
//
//   terminal_probe page   [pid-file]  draws the probe page, then echoes each keystroke; Esc quits
//   terminal_probe error  [pid-file]  draws, waits for a key, then stops with file error 2
//   terminal_probe wait   [pid-file]  draws, then takes keys forever (for signals)
//   terminal_probe fade   [pid-file]  draws; each key: fade out, fade in, quit
//   terminal_probe stream [pid-file]  writes coloured console text without drawing the page
//
// With a pid file the probe writes its process id there first, so a test can signal it.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "console/console_writer.h"
#include "console/machine.h"
#include "console/palette_fade.h"
#include "console/screen.h"
#include "fileio/io_error.h"
#include "terminal/terminal_run.h"

namespace {

using console::Machine;

void write_at(Machine& machine, int column, int row, std::uint8_t attribute, std::string_view text) {
    console::goto_cell(machine, static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
    machine.runtime.text_attribute = attribute;
    console::console_write(machine, text);
}

// Title on row 1; a double box with a face and a heart at column 5 of rows 3-5; shades, a block
// and an e acute on row 6; a blinking word on row 8; 'Z' in the bottom-right cell; the cursor
// at column 10 of row 20.
void draw_page(Machine& machine) {
    console::fill_screen(machine, 0x1F, ' ');
    write_at(machine, 1, 1, 0x1E, "textdeck terminal probe");
    write_at(machine, 5, 3, 0x1F, "\xC9\xCD\xCD\xBB");
    write_at(machine, 5, 4, 0x1F, "\xBA\x01");
    write_at(machine, 7, 4, 0x1C, "\x03");
    write_at(machine, 8, 4, 0x1F, "\xBA");
    write_at(machine, 5, 5, 0x1F, "\xC8\xCD\xCD\xBC");
    write_at(machine, 5, 6, 0x1F, "\xB0\xB1\xB2\xDB\x82");
    write_at(machine, 5, 8, 0x8E, "blink");
    // Straight into the page, as a screen copy would: the console writer would scroll.
    const auto corner = console::page_from(machine, console::cell_offset(80, 25));
    corner[0] = 'Z';
    corner[1] = 0x1F;
    console::goto_cell(machine, 10, 20);
    console::show_cursor(machine);
}

// The next keystroke whole, character and scan code, as the keyboard buffer holds it.
console::KeyStroke next_keystroke(Machine& machine) {
    machine.front_end->present(machine.display);
    for (;;) {
        console::stop_on_break(machine);
        if (!machine.keyboard.buffer.empty()) break;
        machine.front_end->wait_until(machine, console::forever_us, true);
    }
    const console::KeyStroke key = machine.keyboard.buffer.front();
    machine.keyboard.buffer.pop_front();
    return key;
}

void echo_keys(Machine& machine) {
    constexpr console::KeyStroke escape{27, 1};
    draw_page(machine);
    for (int count = 1;; ++count) {
        const console::KeyStroke key = next_keystroke(machine);
        if (key == escape) return;
        char line[64];
        std::snprintf(line, sizeof line, "key %d: char %d scan %d    ", count, key.character, key.scan);
        write_at(machine, 1, 11 + (count - 1) % 8, 0x1F, line);
        console::goto_cell(machine, 10, 20);
    }
}

void error_stop(Machine& machine) {
    draw_page(machine);
    next_keystroke(machine);
    machine.runtime.text_attribute = 0x07;  // the message is written in the attribute that stands
    fileio::report_io_error(machine, 2, true);
}

void wait_forever(Machine& machine) {
    draw_page(machine);
    for (;;) next_keystroke(machine);
}

void fade(Machine& machine) {
    draw_page(machine);
    console::Palette saved{};
    console::save_palette(machine, saved);
    next_keystroke(machine);
    console::fade_out(machine, saved, 1);
    next_keystroke(machine);
    console::fade_in(machine, saved, 1);
    next_keystroke(machine);
}

void stream(Machine& machine) {
    machine.runtime.text_attribute = 0x0C;
    console::console_write(machine, "stream ");
    machine.runtime.text_attribute = 0x07;
    console::console_write(machine, "text\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    struct Mode {
        const char* name;
        void (*program)(Machine&);
    };
    constexpr Mode modes[] = {
        {"page", echo_keys}, {"error", error_stop}, {"wait", wait_forever}, {"fade", fade}, {"stream", stream},
    };
    if (argc >= 3) std::ofstream(argv[2]) << ::getpid() << '\n';
    for (const Mode& mode : modes) {
        if (argc >= 2 && std::strcmp(argv[1], mode.name) == 0) return terminal::run_in_terminal(mode.program);
    }
    std::fprintf(stderr, "usage: terminal_probe page|error|wait|fade|stream [pid-file]\n");
    return 64;
}
