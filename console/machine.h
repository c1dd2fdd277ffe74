#pragma once

// The emulated PC in 80x25 colour text mode: everything the program can touch on the machine.
// A front end presents it and feeds it keys and time; the machine itself does no I/O.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "console/dos_state.h"
#include "console/front_end.h"
#include "console/screen_geometry.h"
#include "console/vga_palette.h"

namespace console {

// The BIOS keyboard buffer is a 16-slot ring, which holds 15 keystrokes.
inline constexpr std::size_t keyboard_buffer_capacity = 15;

// Bit 5 of the cursor's start scan line hides it.
inline constexpr std::uint8_t cursor_hidden_bit = 0x20;

using TextPage = std::array<std::uint8_t, text_page_bytes>;

// Blanks in light grey on black, as the BIOS leaves the page after a mode set.
constexpr TextPage blank_text_page() {
    TextPage page{};
    for (std::size_t offset = 0; offset < page.size(); offset += cell_bytes) {
        page[offset] = ' ';
        page[offset + 1] = 0x07;
    }
    return page;
}

// Everything that decides what the screen shows.
struct Display {
    TextPage text_page = blank_text_page();
    std::uint8_t cursor_column = 1;  // 1-based; goto_cell stores what it is given, unchecked
    std::uint8_t cursor_row = 1;
    std::uint8_t cursor_start = 0x06;  // the colour text mode's underline cursor
    std::uint8_t cursor_end = 0x07;
    bool bright_background = false;  // false: attribute bit 7 blinks
    Palette dac = standard_palette;

    bool operator==(const Display&) const = default;
};

// The BIOS keyboard: its buffer, the second half of an extended key being read, and the break key.
struct Keyboard {
    std::deque<KeyStroke> buffer;
    std::optional<std::uint8_t> pending_scan;
    bool break_pressed = false;
};

// The run-time library's own state: the console writer's attribute and the random generator.
struct Runtime {
    std::uint8_t text_attribute = 0x07;
    std::uint32_t random_seed = 0;
};

struct Machine {
    explicit Machine(FrontEnd& front_end_in) : front_end(&front_end_in) {}

    FrontEnd* front_end;
    Display display;
    Keyboard keyboard;
    Runtime runtime;
    DosState dos;
};

inline bool cursor_visible(const Display& display) { return (display.cursor_start & cursor_hidden_bit) == 0; }

// The part of the text page from offset on, for copies straight into video memory. It is empty
// when offset lies past the page; whatever is copied is bounded by it.
std::span<std::uint8_t> page_from(Machine& machine, std::size_t offset);

// Keystrokes arriving from the keyboard; a full buffer drops them, as the BIOS does.
void push_key(Machine& machine, KeyStroke key);
void press_break(Machine& machine);

}  // namespace console
