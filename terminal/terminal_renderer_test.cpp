#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

constexpr std::string_view sync_on = "\x1b[?2026h";
constexpr std::string_view sync_off = "\x1b[?2026l";

// A blank page in light grey on black, standard palette, blink mode, cursor hidden.
DisplayState blank() {
    DisplayState state;
    for (std::size_t offset = 0; offset < state.text_page.size(); offset += 2) {
        state.text_page[offset] = ' ';
        state.text_page[offset + 1] = 0x07;
    }
    state.dac = console::standard_palette;
    return state;
}

void put(DisplayState& state, int column, int row, std::uint8_t code, std::uint8_t attribute) {
    const auto offset = static_cast<std::size_t>(((row - 1) * console::screen_columns + column - 1) * 2);
    state.text_page[offset] = code;
    state.text_page[offset + 1] = attribute;
}

std::string framed(std::string_view body) { return std::string(sync_on) + std::string(body) + std::string(sync_off); }

// Every row of a page of blanks in one colour, as a frame that knows nothing of the terminal
// draws it: a move to each row start, the colours once.
std::string blank_rows(std::string_view sgr) {
    std::string out;
    for (int row = 1; row <= console::screen_rows; ++row) {
        out += "\x1b[" + std::to_string(row) + ";1H";
        if (row == 1) out += sgr;
        out += std::string(console::screen_columns, ' ');
    }
    return out;
}

constexpr std::string_view grey_on_black = "\x1b[38;2;170;170;170;48;2;0;0;0m";

TEST(TerminalRenderer, FullRepaintClearsTakesWrapAndDrawsEveryCell) {
    const DisplayState page = blank();
    EXPECT_EQ(render_frame(nullptr, page, ColourMode::true_colour),
              framed("\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J" + blank_rows(grey_on_black)));
}

TEST(TerminalRenderer, OneChangedCellIsPlacedAndColoured) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 3, 2, 'A', 0x1E);  // yellow on blue
    EXPECT_EQ(render_frame(&before, after, ColourMode::true_colour),
              framed("\x1b[2;3H\x1b[38;2;255;255;85;48;2;0;0;170mA"));
}

TEST(TerminalRenderer, ConsecutiveCellsNeedNoMoveAndRepeatNoColour) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 79, 1, 'X', 0x1E);
    put(after, 80, 1, 'Y', 0x1E);
    put(after, 1, 2, 'Z', 0x4E);  // after the last column the terminal's width decides: move
    EXPECT_EQ(render_frame(&before, after, ColourMode::true_colour),
              framed("\x1b[1;79H\x1b[38;2;255;255;85;48;2;0;0;170mXY\x1b[2;1H\x1b[48;2;170;0;0mZ"));
    EXPECT_EQ(changed_cell_count(&before, after, ColourMode::true_colour), 3U);
    EXPECT_EQ(changed_cell_count(nullptr, after, ColourMode::true_colour), 2000U);
}

TEST(TerminalRenderer, ColourChangeAloneRepaintsTheCell) {
    DisplayState before = blank();
    put(before, 10, 5, 'q', 0x07);
    DisplayState after = before;
    put(after, 10, 5, 'q', 0x0C);
    EXPECT_EQ(render_frame(&before, after, ColourMode::true_colour),
              framed("\x1b[5;10H\x1b[38;2;255;85;85;48;2;0;0;0mq"));
}

TEST(TerminalRenderer, CodePageGlyphsGoOutAsUtf8) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 1, 1, 0xC9, 0x07);  // double-line corner
    put(after, 2, 1, 0x01, 0x07);  // smiling face
    put(after, 3, 1, 0x82, 0x07);  // e acute
    EXPECT_EQ(render_frame(&before, after, ColourMode::true_colour),
              framed("\x1b[1;1H" + std::string(grey_on_black) + "\xE2\x95\x94\xE2\x98\xBA\xC3\xA9"));
}

TEST(TerminalRenderer, LookAlikeCellsAreNotResent) {
    DisplayState before = blank();
    DisplayState after = before;
    put(after, 5, 5, 0, 0x07);    // code 0 shows as a blank too
    put(after, 6, 6, ' ', 0x87);  // blinking, in the phase that shows it
    after.cursor_column = 30;     // a hidden cursor's moves show nothing
    after.dac[100 * 3] = 63;      // a DAC entry no text colour uses
    EXPECT_EQ(render_frame(&before, after, ColourMode::true_colour), "");
    EXPECT_EQ(render_frame(&before, before, ColourMode::ansi_16), "");
}

TEST(TerminalRenderer, BlinkingCellsShowTheirBackgroundInTheOffPhase) {
    DisplayState shown = blank();
    put(shown, 4, 3, 'B', 0x9C);  // light red on blue, blinking
    DisplayState hidden = shown;
    hidden.blink_visible = false;
    EXPECT_TRUE(has_blinking_cells(shown));
    EXPECT_EQ(render_frame(&shown, hidden, ColourMode::true_colour),
              framed("\x1b[3;4H\x1b[38;2;0;0;170;48;2;0;0;170mB"));
    EXPECT_EQ(render_frame(&hidden, shown, ColourMode::true_colour),
              framed("\x1b[3;4H\x1b[38;2;255;85;85;48;2;0;0;170mB"));
}

TEST(TerminalRenderer, BrightModeTurnsBit7IntoABrightBackgroundThatNeverBlinks) {
    DisplayState shown = blank();
    shown.bright_background = true;
    put(shown, 4, 3, 'B', 0x9C);
    DisplayState hidden = shown;
    hidden.blink_visible = false;
    EXPECT_FALSE(has_blinking_cells(shown));
    EXPECT_EQ(render_frame(&shown, hidden, ColourMode::true_colour), "");

    DisplayState blinking = shown;
    blinking.bright_background = false;
    EXPECT_EQ(render_frame(&blinking, shown, ColourMode::true_colour),
              framed("\x1b[3;4H\x1b[38;2;255;85;85;48;2;85;85;255mB"));
}

TEST(TerminalRenderer, CursorIsShownMovedAndHiddenAtTheEnd) {
    const DisplayState hidden = blank();
    DisplayState shown = hidden;
    shown.cursor_visible = true;
    shown.cursor_column = 5;
    shown.cursor_row = 10;
    EXPECT_EQ(render_frame(&hidden, shown, ColourMode::true_colour), framed("\x1b[10;5H\x1b[?25h"));
    EXPECT_EQ(render_frame(&shown, hidden, ColourMode::true_colour), framed("\x1b[?25l"));

    DisplayState moved = shown;
    moved.cursor_column = 6;
    EXPECT_EQ(render_frame(&shown, moved, ColourMode::true_colour), framed("\x1b[10;6H"));

    // Drawing hides the cursor meanwhile; the cell under it needs no move, the cursor does.
    DisplayState drawn = shown;
    put(drawn, 5, 10, '!', 0x07);
    EXPECT_EQ(render_frame(&shown, drawn, ColourMode::true_colour),
              framed("\x1b[?25l" + std::string(grey_on_black) + "!\x1b[10;5H\x1b[?25h"));
}

TEST(TerminalRenderer, DacChangeRepaintsEveryCellInThatColour) {
    const DisplayState before = blank();
    DisplayState after = before;
    after.dac[7 * 3 + 0] = 21;  // light grey (DAC entry 7) turns dark
    after.dac[7 * 3 + 1] = 21;
    after.dac[7 * 3 + 2] = 21;
    EXPECT_EQ(render_frame(&before, after, ColourMode::true_colour),
              framed(blank_rows("\x1b[38;2;85;85;85;48;2;0;0;0m")));
    EXPECT_EQ(changed_cell_count(&before, after, ColourMode::true_colour), 2000U);
}

TEST(TerminalRenderer, FewerColoursUseTheirOwnSgrForms) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 1, 1, 'A', 0x1E);
    EXPECT_EQ(render_frame(&before, after, ColourMode::xterm_256), framed("\x1b[1;1H\x1b[38;5;227;48;5;19mA"));
    EXPECT_EQ(render_frame(&before, after, ColourMode::ansi_16), framed("\x1b[1;1H\x1b[93;44mA"));
    put(after, 2, 1, 'A', 0x71);  // dark colours: 30-37 and 40-47
    EXPECT_EQ(render_frame(&before, after, ColourMode::ansi_16), framed("\x1b[1;1H\x1b[93;44mA\x1b[34;47mA"));
}

TEST(TerminalRenderer, ColourChangesThatFewerColoursCannotShowAreNotSent) {
    const DisplayState before = blank();
    DisplayState after = before;
    after.dac[7 * 3 + 0] = 41;  // a shade off light grey
    EXPECT_EQ(render_frame(&before, after, ColourMode::ansi_16), "");
    EXPECT_NE(render_frame(&before, after, ColourMode::true_colour), "");
}

TEST(ColourMode, ChosenFromColortermAndTerm) {
    struct Case {
        const char* colorterm;
        const char* term;
        ColourMode mode;
    };
    const Case cases[] = {
        {"truecolor", "xterm-256color", ColourMode::true_colour},
        {"24bit", "linux", ColourMode::true_colour},
        {"TrueColor", "", ColourMode::true_colour},
        {"", "xterm-direct", ColourMode::true_colour},
        {"", "xterm-256color", ColourMode::xterm_256},
        {"yes", "tmux-256color", ColourMode::xterm_256},
        {"", "linux", ColourMode::ansi_16},
        {"", "xterm", ColourMode::ansi_16},
        {"", "dumb", ColourMode::ansi_16},
        {"", "", ColourMode::ansi_16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_colour_mode(c.colorterm, c.term), c.mode) << c.colorterm << " / " << c.term;
    }
}

TEST(ColourMode, TheSixteenTextColoursLandOnTheirCounterparts) {
    struct Expected {
        Rgb rgb;
        std::uint8_t xterm;
        std::uint8_t ansi;
    };
    const Expected expected[16] = {
        {{0, 0, 0}, 16, 0},      {{0, 0, 170}, 19, 4},      {{0, 170, 0}, 34, 2},      {{0, 170, 170}, 37, 6},
        {{170, 0, 0}, 124, 1},   {{170, 0, 170}, 127, 5},   {{170, 85, 0}, 130, 3},    {{170, 170, 170}, 248, 7},
        {{85, 85, 85}, 240, 8},  {{85, 85, 255}, 63, 12},   {{85, 255, 85}, 83, 10},   {{85, 255, 255}, 87, 14},
        {{255, 85, 85}, 203, 9}, {{255, 85, 255}, 207, 13}, {{255, 255, 85}, 227, 11}, {{255, 255, 255}, 231, 15},
    };
    for (int colour = 0; colour < 16; ++colour) {
        const Rgb rgb = text_colour_rgb(console::standard_palette, colour);
        const Expected& want = expected[colour];
        EXPECT_EQ(rgb, want.rgb) << "colour " << colour;
        EXPECT_EQ(nearest_xterm_256(rgb), want.xterm) << "colour " << colour;
        EXPECT_EQ(nearest_ansi_16(rgb), want.ansi) << "colour " << colour;
        EXPECT_EQ(ansi_of_text_colour(colour), want.ansi) << "colour " << colour;
    }
}

TEST(ColourMode, DacComponentsScaleToEightBits) {
    EXPECT_EQ(dac_component_8bit(0), 0);
    EXPECT_EQ(dac_component_8bit(1), 4);
    EXPECT_EQ(dac_component_8bit(32), 130);
    EXPECT_EQ(dac_component_8bit(63), 255);
    EXPECT_EQ(dac_component_8bit(64 + 63), 255);  // only six bits are wired
}

TEST(ColourMode, GreysAndDarkColoursFindTheRampAndTheCube) {
    EXPECT_EQ(nearest_xterm_256({128, 128, 128}), 244);  // grey ramp 128
    EXPECT_EQ(nearest_xterm_256({0, 0, 4}), 16);
    EXPECT_EQ(nearest_xterm_256({255, 0, 0}), 196);
}

// The notice's text, with the cursor moves taken out.
std::string notice_text(std::string_view bytes, int columns) {
    std::string text;
    std::size_t at = 0;
    while ((at = bytes.find("H", bytes.find("\x1b[", at))) != std::string_view::npos) {
        ++at;
        const std::size_t end = std::min(bytes.find('\x1b', at), bytes.size());
        const std::string_view line = bytes.substr(at, end - at);
        EXPECT_LE(line.size(), static_cast<std::size_t>(columns));
        if (!text.empty()) text += ' ';
        text += line;
        at = end;
        if (end == bytes.size()) break;
    }
    return text;
}

TEST(TerminalRenderer, SizeNoticeNamesBothSizesWithinTheWidth) {
    const std::string message = "textdeck needs a terminal of at least 80 x 25 characters; this one is ";
    for (const int columns : {79, 30, 12}) {
        const std::string notice = render_size_notice(columns, 20);
        EXPECT_TRUE(notice.starts_with(std::string(sync_on) + "\x1b[?25l\x1b[0m\x1b[2J"));
        EXPECT_TRUE(notice.ends_with(sync_off));
        EXPECT_EQ(notice_text(notice, columns), message + std::to_string(columns) + " x 20.") << columns;
    }
}

// For terminals that do not report synchronized output: the same bytes without the brackets.
TEST(TerminalRenderer, UnsynchronizedOutputLeavesOutOnlyTheBrackets) {
    const RenderOptions unsynchronized{.synchronized_output = false};
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 3, 2, 'A', 0x1E);
    for (const DisplayState* previous : {static_cast<const DisplayState*>(nullptr), &before}) {
        const std::string synchronized = render_frame(previous, after, ColourMode::true_colour);
        EXPECT_EQ(framed(render_frame(previous, after, ColourMode::true_colour, unsynchronized)), synchronized);
    }
    EXPECT_EQ(render_frame(&before, before, ColourMode::true_colour, unsynchronized), "");
    EXPECT_EQ(framed(render_size_notice(40, 10, unsynchronized)), render_size_notice(40, 10));
}

}  // namespace
}  // namespace terminal
