#include "testing/render_bound.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/display_pages.h"

namespace testing_support {
namespace {

using terminal::ColourMode;
using terminal::DisplayState;
using terminal::TerminalState;

// Each figure worked out by hand from the rules in the header.
TEST(RenderBound, HandCountedFrames) {
    const TerminalState unknown{.known = true};
    const DisplayState page = blank_display();
    EXPECT_EQ(frame_byte_bound(&page, page, ColourMode::true_colour, unknown), 0U);

    // Brackets 16, CUP 2;3 6, SGR 38;2;255;255;85;48;2;0;0;170 31 or 93;44 8, the glyph 1.
    DisplayState one_cell = page;
    put_text(one_cell, 3, 2, "A", 0x1E);
    EXPECT_EQ(frame_byte_bound(&page, one_cell, ColourMode::true_colour, unknown), 16U + 6 + 31 + 1);
    EXPECT_EQ(frame_byte_bound(&page, one_cell, ColourMode::ansi_16, unknown), 16U + 6 + 8 + 1);
    // With the colours already set and the cursor two cells before: those two written again.
    TerminalState ready = unknown;
    ready.foreground = 11;
    ready.background = 4;
    ready.cursor_column = 1;
    ready.cursor_row = 2;
    EXPECT_EQ(frame_byte_bound(&page, one_cell, ColourMode::ansi_16, ready), 16U + 2 + 1);

    // Blanks: CUP 6, SGR 44 5, an erase of 13 (over the two blanks between the words) 5, CR LF
    // 2, SGR 93 5, the glyph 1.
    DisplayState words = page;
    put_text(words, 1, 2, "some words here", 0x1F);
    DisplayState blanked = page;
    put_text(blanked, 1, 2, "so             ", 0x1F);
    put_text(blanked, 3, 2, "             ", 0x17);
    put_text(blanked, 1, 3, "X", 0x1E);
    EXPECT_EQ(frame_byte_bound(&words, blanked, ColourMode::ansi_16, unknown), 16U + 6 + 5 + 5 + 2 + 5 + 1);
    TerminalState no_erase = unknown;
    no_erase.background_colour_erase = false;
    EXPECT_EQ(frame_byte_bound(&words, blanked, ColourMode::ansi_16, no_erase), 16U + 6 + 5 + 13 + 2 + 5 + 1);

    // A scroll: SGR 0 3, region 1;25 7, DL 3, reset 3; CUP 25 5, SGR 30, "line 26" 7, an erase
    // of 73 5. With the default background set already, no SGR 0.
    const DisplayState lines_1 = numbered_lines(1);
    const DisplayState lines_2 = numbered_lines(2);
    EXPECT_EQ(frame_byte_bound(&lines_1, lines_2, ColourMode::true_colour, unknown), 16U + 16 + 5 + 30 + 7 + 5);
    TerminalState on_default = unknown;
    on_default.background = terminal::default_colour;
    EXPECT_EQ(frame_byte_bound(&lines_1, lines_2, ColourMode::true_colour, on_default), 16U + 13 + 5 + 30 + 7 + 5);

    // A first frame of blanks: the clear 22, SGR 48;2;0;0;0 13, then per row an erase of 80 (5)
    // and, from the second row on, an LF from the erase's start.
    EXPECT_EQ(frame_byte_bound(nullptr, page, ColourMode::true_colour, TerminalState{}), 16U + 22 + 13 + 5 + 24 * 6);

    // In the terminal's palette: a DAC change costs the entries it changes and no cell, here light
    // grey's (entry 7, 20 bytes), which no blank shows in true colour; a first frame costs all 16
    // entries (ten of 20 bytes, six of 21) and SGR 40 5 for its blanks.
    DisplayState darker = page;
    darker.dac[7 * 3] = darker.dac[7 * 3 + 1] = darker.dac[7 * 3 + 2] = 21;
    EXPECT_EQ(frame_byte_bound(&page, darker, ColourMode::terminal_palette, unknown), 16U + 20);
    EXPECT_EQ(frame_byte_bound(&page, darker, ColourMode::true_colour, unknown), 0U);
    EXPECT_EQ(frame_byte_bound(&page, one_cell, ColourMode::terminal_palette, unknown), 16U + 6 + 8 + 1);
    EXPECT_EQ(frame_byte_bound(nullptr, page, ColourMode::terminal_palette, TerminalState{}),
              16U + 10 * 20 + 6 * 21 + 22 + 5 + 5 + 24 * 6);

    // A cursor shown where it was hidden: CUP 10;5 7 and showing it 6.
    DisplayState cursor = page;
    cursor.cursor_visible = true;
    cursor.cursor_column = 5;
    cursor.cursor_row = 10;
    EXPECT_EQ(frame_byte_bound(&page, cursor, ColourMode::true_colour, unknown), 16U + 7 + 6);
}

}  // namespace
}  // namespace testing_support
