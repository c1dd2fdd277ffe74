#pragma once

// The emulated PC in 80x25 colour text mode: everything the program can touch on the machine.
// A front end presents it and feeds it keys and time; the machine itself does no I/O.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/front_end.h"
#include "console/vga_palette.h"

namespace console {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
inline constexpr std::size_t line_bytes = screen_columns * 2;
inline constexpr std::size_t text_page_bytes = line_bytes * screen_rows;

// The BIOS keyboard buffer is a 16-slot ring, which holds 15 keystrokes.
inline constexpr std::size_t keyboard_buffer_capacity = 15;

// Bit 5 of the cursor's start scan line hides it.
inline constexpr std::uint8_t cursor_hidden_bit = 0x20;

using TextPage = std::array<std::uint8_t, text_page_bytes>;

// A BIOS keystroke: character code (0 for keys without one) and scan code.
struct KeyStroke {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    bool operator==(const KeyStroke&) const = default;
};

// One byte handed to the console writer, with the attribute it was written in.
struct ConsoleByte {
    std::uint8_t byte = 0;
    std::uint8_t attribute = 0;
    bool operator==(const ConsoleByte&) const = default;
};

struct Machine {
    explicit Machine(FrontEnd& front_end);

    FrontEnd* front_end;

    // Display.
    TextPage text_page{};
    std::uint8_t cursor_column = 1;  // 1-based; goto_cell stores what it is given, unchecked
    std::uint8_t cursor_row = 1;
    std::uint8_t cursor_start = 0x06;  // the colour text mode's underline cursor
    std::uint8_t cursor_end = 0x07;
    bool bright_background = false;  // false: attribute bit 7 blinks
    Palette dac = standard_palette;

    // Console writer.
    std::uint8_t text_attribute = 0x07;

    // Keyboard.
    std::deque<KeyStroke> keyboard;
    std::optional<std::uint8_t> pending_scan;  // second half of an extended key read
    bool break_pressed = false;

    std::uint32_t random_seed = 0;

    // DOS.
    std::string program_path;
    std::uint8_t io_result = 0;  // result of the last file operation, kept until taken

    // What the front end takes on each present.
    std::vector<ConsoleByte> console_stream;  // console bytes written since the last present
    std::string standard_output;              // bytes written to standard output, not yet shown
    bool page_drawn = false;                  // the whole page has been filled or copied into
    std::uint64_t page_writes = 0;            // stores into text_page so far, of any kind

    // The line of an error stop, kept so that it can be shown again once the screen is given
    // back; recorded from begin_stop_message on.
    bool recording_stop_message = false;
    std::vector<ConsoleByte> stop_message;
};

inline bool cursor_visible(const Machine& machine) {
    return (machine.cursor_start & cursor_hidden_bit) == 0;
}

// The part of the text page from offset on, for copies straight into video memory. It is empty
// when offset lies past the page; whatever is copied is bounded by it.
std::span<std::uint8_t> page_from(Machine& machine, std::size_t offset);

// Keystrokes arriving from the keyboard; a full buffer drops them, as the BIOS does.
void push_key(Machine& machine, KeyStroke key);
void press_break(Machine& machine);

}  // namespace console
