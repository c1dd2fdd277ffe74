// A small program on the real terminal front end, for the end-to-end tests under tmux.
//
//   terminal_probe page   [pid-file]  draws the probe page, then echoes each keystroke; Esc quits
//   terminal_probe error  [pid-file]  draws, waits for a key, then stops with file error 2
//   terminal_probe wait   [pid-file]  draws, then takes keys forever (for signals)
//   terminal_probe fade   [pid-file]  draws; each key: fade out, fade in, quit
//   terminal_probe slow-fade [pid-file]  the same with steps of 2 s: a fade of 128 s, longer than
//                                     any wait of a test
//   terminal_probe stream [pid-file]  writes coloured console text without drawing the page
//   terminal_probe scroll [pid-file]  draws scroll step 0; each key the next step, after 3 quits
//   terminal_probe check-scroll STEP  reads tmux's capture-pane -e of the pane from standard
//                                     input and says whether it shows scroll step STEP
//
// The scroll steps: a frame (title rows 1-4, a bar on row 25) around a window of numbered lines;
// 1: the window one line on, the bar changed; 2: the whole page one line up; 3: one line down.
//
// With a pid file the probe writes its process id there first, so a test can signal it.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "console/bios_keys.h"
#include "console/console_writer.h"
#include "console/machine.h"
#include "console/palette_fade.h"
#include "console/screen.h"
#include "fileio/io_error.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_run.h"
#include "testing/vt_model.h"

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
    constexpr console::KeyStroke escape = console::control_character_key(console::ControlCharacterKey::escape, {});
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

void fade_with_steps_of(Machine& machine, std::uint16_t delay_ms) {
    draw_page(machine);
    console::Palette saved{};
    console::save_palette(machine, saved);
    next_keystroke(machine);
    console::fade_out(machine, saved, delay_ms);
    next_keystroke(machine);
    console::fade_in(machine, saved, delay_ms);
    next_keystroke(machine);
}

void fade(Machine& machine) { fade_with_steps_of(machine, 1); }
void slow_fade(Machine& machine) { fade_with_steps_of(machine, 2000); }

// A row of a scroll page, different for each number: text, glyphs and stretches of blanks
// in colours that change from row to row.
void scroll_row(console::TextPage& page, int row, int number) {
    constexpr std::uint8_t attributes[] = {0x1F, 0x1E, 0x4F, 0x2E, 0x71, 0x3C};
    const std::uint8_t attribute = attributes[number % 6];
    std::string text = "\xBA line " + std::to_string(number) + " \x01\x03\xB1 ";
    text.resize(static_cast<std::size_t>(20 + number % 7 * 8), ' ');
    text += "end " + std::to_string(number) + " \xDB\xBA";
    for (int column = 1; column <= console::screen_columns; ++column) {
        const std::size_t at = console::cell_offset(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
        const bool in_text = static_cast<std::size_t>(column) <= text.size();
        page[at] = in_text ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 1)]) : ' ';
        page[at + 1] = column > 60 ? static_cast<std::uint8_t>(0x07 + (number % 3) * 0x10) : attribute;
    }
}

console::TextPage scroll_page(int step) {
    console::TextPage page{};
    for (int row = 1; row <= 4; ++row) scroll_row(page, row, 100 + row);
    const std::string_view title = "textdeck terminal probe";
    for (std::size_t at = 0; at < title.size(); ++at) page[at * 2] = static_cast<std::uint8_t>(title[at]);
    const int first_line = step == 0 ? 1 : 2;
    for (int row = 5; row <= 24; ++row) scroll_row(page, row, first_line + row - 5);
    scroll_row(page, 25, step == 0 ? 200 : 201);
    if (step >= 2) {  // the whole page one line up, a new line at the bottom
        std::copy(page.begin() + console::line_bytes, page.end(), page.begin());
        scroll_row(page, 25, 300);
    }
    if (step == 3) {  // and down again, a new line at the top
        std::copy_backward(page.begin(), page.end() - console::line_bytes, page.end());
        scroll_row(page, 1, 400);
    }
    return page;
}

void scroll_steps(Machine& machine) {
    console::fill_screen(machine, 0x07, ' ');
    for (int step = 0; step <= 3; ++step) {
        const console::TextPage page = scroll_page(step);
        std::ranges::copy(page, console::page_from(machine, 0).begin());
        next_keystroke(machine);
    }
}

// Whether tmux's capture of the pane shows the step's page in true colour. tmux reports no
// colour for erased cells, so a blank's background is compared only where the capture gives
// one; glyphs and the colours of everything else always.
int check_scroll(int step) {
    testing_support::VtModel captured(100, 30);
    std::string line;
    for (int row = 1; row <= captured.rows() && std::getline(std::cin, line); ++row) {
        if (!captured.feed("\x1b[" + std::to_string(row) + "H" + line)) {
            std::printf("capture not understood: %s\n", captured.error().c_str());
            return 1;
        }
    }
    terminal::DisplayState state;
    state.text_page = scroll_page(step);
    state.dac = console::standard_palette;
    const terminal::PageLooks looks = terminal::page_looks(state, terminal::ColourMode::true_colour);
    using testing_support::VtColour;
    for (int row = 1; row <= captured.rows(); ++row) {
        for (int column = 1; column <= captured.columns(); ++column) {
            const bool on_page = row <= console::screen_rows && column <= console::screen_columns;
            const terminal::CellLook want =
                on_page ? looks[static_cast<std::size_t>((row - 1) * console::screen_columns + column - 1)]
                        : terminal::CellLook{};
            const testing_support::VtCell& cell = captured.cell(column, row);
            const auto rgb = [](terminal::TerminalColour colour) {
                return colour == terminal::default_colour ? VtColour{} : VtColour{VtColour::Kind::rgb, colour};
            };
            const bool right = want.blank()
                                   ? (cell.glyph == U' ' || cell.foreground == cell.background) &&
                                         (cell.background == VtColour{} || cell.background == rgb(want.background))
                                   : cell.glyph == want.glyph && cell.foreground == rgb(want.foreground) &&
                                         cell.background == rgb(want.background);
            if (!right) {
                std::printf("step %d, cell %d,%d: U+%04X in %06X on %06X, not U+%04X in %06X on %06X\n", step, column,
                            row, static_cast<unsigned>(cell.glyph), cell.foreground.value, cell.background.value,
                            static_cast<unsigned>(want.glyph), want.foreground, want.background);
                return 1;
            }
        }
    }
    return 0;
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
        {"page", echo_keys},      {"error", error_stop}, {"wait", wait_forever},   {"fade", fade},
        {"slow-fade", slow_fade}, {"stream", stream},    {"scroll", scroll_steps},
    };
    if (argc == 3 && std::strcmp(argv[1], "check-scroll") == 0) return check_scroll(std::atoi(argv[2]));
    if (argc >= 3) std::ofstream(argv[2]) << ::getpid() << '\n';
    for (const Mode& mode : modes) {
        if (argc >= 2 && std::strcmp(argv[1], mode.name) == 0) return terminal::run_in_terminal(mode.program);
    }
    std::fprintf(stderr,
                 "usage: terminal_probe page|error|wait|fade|slow-fade|stream|scroll [pid-file]\n"
                 "       terminal_probe check-scroll STEP\n");
    return 64;
}
