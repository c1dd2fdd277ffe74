#pragma once

// Display states written by hand, for the tests of the terminal renderer and its bound.

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/terminal_renderer.h"

namespace testing_support {

// A blank page in light grey on black, standard palette, blink mode, cursor hidden.
inline terminal::DisplayState blank_display() {
    terminal::DisplayState state;
    state.text_page = console::blank_text_page();
    state.dac = console::standard_palette;
    return state;
}

inline void put_cell(terminal::DisplayState& state, int column, int row, std::uint8_t code, std::uint8_t attribute) {
    const auto offset = static_cast<std::size_t>(((row - 1) * console::screen_columns + column - 1) * 2);
    state.text_page[offset] = code;
    state.text_page[offset + 1] = attribute;
}

inline void put_text(terminal::DisplayState& state, int column, int row, std::string_view text,
                     std::uint8_t attribute) {
    for (const char code : text) put_cell(state, column++, row, static_cast<std::uint8_t>(code), attribute);
}

// Rows 1..25 read "line N" for N from `first` on, in light grey on black.
inline terminal::DisplayState numbered_lines(int first) {
    terminal::DisplayState state = blank_display();
    for (int row = 1; row <= console::screen_rows; ++row) {
        put_text(state, 1, row, "line " + std::to_string(first + row - 1), 0x07);
    }
    return state;
}

}  // namespace testing_support
