#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "console/cp437.h"
#include "terminal/terminal_palette.h"
#include "testing/display_pages.h"
#include "testing/vt_model.h"

namespace terminal {
namespace {

using testing_support::numbered_lines;
using testing_support::put_text;
using testing_support::VtColour;
using testing_support::VtModel;

constexpr std::string_view sync_on = "\x1b[?2026h";
constexpr std::string_view sync_off = "\x1b[?2026l";

DisplayState blank() { return testing_support::blank_display(); }

void put(DisplayState& state, int column, int row, std::uint8_t code, std::uint8_t attribute) {
    testing_support::put_cell(state, column, row, code, attribute);
}

std::string framed(std::string_view body) { return std::string(sync_on) + std::string(body) + std::string(sync_off); }

VtColour rgb_colour(Rgb rgb) {
    return {VtColour::Kind::rgb, static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue)};
}

// A text colour as the terminal is told it in a mode, worked out here from the DAC on its own;
// in the terminal's palette, as the terminal shows it: the DAC's colour.
VtColour expected_colour(const DisplayState& state, int colour, ColourMode mode) {
    const Rgb rgb = text_colour_rgb(state.dac, colour);
    switch (mode) {
    case ColourMode::true_colour:
    case ColourMode::terminal_palette:
        return rgb_colour(rgb);
    case ColourMode::xterm_256:
        return {VtColour::Kind::indexed, nearest_xterm_256(rgb)};
    case ColourMode::ansi_16:
        return {VtColour::Kind::indexed, nearest_ansi_16(rgb)};
    }
    return {};
}

// A colour of the model's as it compares with expected_colour: in the terminal's palette, an
// index through the model's palette (the default colour where that gives none).
VtColour shown_colour(const VtModel& terminal, VtColour colour, ColourMode mode) {
    if (mode != ColourMode::terminal_palette) return colour;
    const std::optional<std::uint32_t> seen = terminal.seen(colour);
    return seen ? VtColour{VtColour::Kind::rgb, *seen} : VtColour{};
}

// Every page cell of the model looks as the state says: its glyph in its colours, or, for a
// blank (a space, or a glyph in its own background colour), just its background.
::testing::AssertionResult shows(const VtModel& terminal, const DisplayState& state, ColourMode mode) {
    for (int row = 1; row <= console::screen_rows; ++row) {
        for (int column = 1; column <= console::screen_columns; ++column) {
            const auto offset = static_cast<std::size_t>(((row - 1) * console::screen_columns + column - 1) * 2);
            const std::uint8_t attribute = state.text_page[offset + 1];
            const bool blinking = (attribute & 0x80U) != 0;
            const int background = ((attribute >> 4) & 7) + (blinking && state.bright_background ? 8 : 0);
            const int foreground =
                blinking && !state.bright_background && !state.blink_visible ? background : attribute & 0x0F;
            const char32_t glyph = console::cp437_to_unicode[state.text_page[offset]];
            const VtColour want_background = expected_colour(state, background, mode);
            const VtColour want_foreground = expected_colour(state, foreground, mode);
            const testing_support::VtCell& cell = terminal.cell(column, row);
            const VtColour foreground_shown = shown_colour(terminal, cell.foreground, mode);
            const VtColour background_shown = shown_colour(terminal, cell.background, mode);
            const bool want_blank = glyph == U' ' || want_foreground == want_background;
            const bool shows_blank = cell.glyph == U' ' || foreground_shown == background_shown;
            const bool right = background_shown == want_background &&
                               (want_blank ? shows_blank : cell.glyph == glyph && foreground_shown == want_foreground);
            if (!right) {
                return ::testing::AssertionFailure()
                       << "cell " << column << "," << row << ": U+" << std::hex << static_cast<unsigned>(cell.glyph)
                       << " in " << foreground_shown.value << " on " << background_shown.value << ", not U+"
                       << static_cast<unsigned>(glyph) << " in " << want_foreground.value << " on "
                       << want_background.value;
            }
        }
    }
    // In the terminal's palette every entry holds its text colour, shown on the page or not.
    for (int index = 0; mode == ColourMode::terminal_palette && index < 16; ++index) {
        const Rgb want = text_colour_rgb(state.dac, ansi_of_text_colour(index));
        if (terminal.palette_entry(index) != rgb_colour(want).value) {
            return ::testing::AssertionFailure() << "palette entry " << index << " not the DAC's colour";
        }
    }
    if (state.cursor_visible && (terminal.cursor_column() != state.cursor_column ||
                                 terminal.cursor_row() != state.cursor_row || !terminal.cursor_visible())) {
        return ::testing::AssertionFailure()
               << "cursor not shown at " << state.cursor_column << "," << state.cursor_row;
    }
    if (!state.cursor_visible && terminal.cursor_visible()) return ::testing::AssertionFailure() << "cursor shown";
    if (terminal.auto_wrap()) return ::testing::AssertionFailure() << "auto-wrap left on";
    if (!terminal.scroll_region_is_whole_screen()) return ::testing::AssertionFailure() << "scroll region left set";
    return ::testing::AssertionSuccess();
}

// Sends bytes to the model, failing the test at anything it does not know.
void feed(VtModel& terminal, std::string_view bytes) { EXPECT_TRUE(terminal.feed(bytes)) << terminal.error(); }

// The frame from `previous` (drawn first on a model terminal, when there is one) to `current`,
// after checking that the model shows both.
std::string replayed(const DisplayState* previous, const DisplayState& current, ColourMode mode) {
    VtModel terminal;
    if (previous != nullptr) {
        feed(terminal, render_frame(nullptr, *previous, mode));
        EXPECT_TRUE(shows(terminal, *previous, mode));
    }
    const std::string frame = render_frame(previous, current, mode);
    feed(terminal, frame);
    EXPECT_TRUE(shows(terminal, current, mode));
    return frame;
}

constexpr std::string_view grey_on_black = "\x1b[38;2;170;170;170;48;2;0;0;0m";
constexpr std::string_view on_black = "\x1b[48;2;0;0;0m";

// A page of blanks in one background, drawn on a cleared terminal: each row erased.
std::string erased_rows(std::string_view sgr) {
    std::string out(sgr);
    for (int row = 1; row <= console::screen_rows; ++row) out += row == 1 ? "\x1b[80X" : "\n\x1b[80X";
    return out;
}

TEST(TerminalRenderer, FullRepaintClearsTakesWrapAndDrawsEveryCell) {
    const DisplayState page = blank();
    EXPECT_EQ(replayed(nullptr, page, ColourMode::true_colour),
              framed("\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[r" + erased_rows(on_black)));

    // Without background colour erase, blanks are written.
    TerminalState terminal;
    terminal.background_colour_erase = false;
    const std::string written = render_frame(terminal, page, ColourMode::true_colour);
    std::string rows;
    for (int row = 1; row <= console::screen_rows; ++row) rows += (row == 1 ? "" : "\r\n") + std::string(80, ' ');
    EXPECT_EQ(written, framed("\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[r" + std::string(on_black) + rows));
    VtModel model;
    feed(model, written);
    EXPECT_TRUE(shows(model, page, ColourMode::true_colour));
}

TEST(TerminalRenderer, OneChangedCellIsPlacedAndColoured) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 3, 2, 'A', 0x1E);  // yellow on blue
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour),
              framed("\x1b[2;3H\x1b[38;2;255;255;85;48;2;0;0;170mA"));
}

TEST(TerminalRenderer, ConsecutiveCellsNeedNoMoveAndRepeatNoColour) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 79, 1, 'X', 0x1E);
    put(after, 80, 1, 'Y', 0x1E);
    put(after, 1, 2, 'Z', 0x4E);  // after the last column the terminal's width decides: CR LF
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour),
              framed("\x1b[1;79H\x1b[38;2;255;255;85;48;2;0;0;170mXY\r\n\x1b[48;2;170;0;0mZ"));
    EXPECT_EQ(changed_cell_count(&before, after, ColourMode::true_colour), 3U);
    EXPECT_EQ(changed_cell_count(nullptr, after, ColourMode::true_colour), 2000U);
}

TEST(TerminalRenderer, ColourChangeAloneRepaintsTheCell) {
    DisplayState before = blank();
    put(before, 10, 5, 'q', 0x07);
    DisplayState after = before;
    put(after, 10, 5, 'q', 0x0C);
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour), framed("\x1b[5;10H\x1b[38;2;255;85;85;48;2;0;0;0mq"));
}

TEST(TerminalRenderer, CodePageGlyphsGoOutAsUtf8) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 1, 1, 0xC9, 0x07);  // double-line corner
    put(after, 2, 1, 0x01, 0x07);  // smiling face
    put(after, 3, 1, 0x82, 0x07);  // e acute
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour),
              framed("\x1b[H" + std::string(grey_on_black) + "\xE2\x95\x94\xE2\x98\xBA\xC3\xA9"));
}

TEST(TerminalRenderer, LookAlikeCellsAreNotResent) {
    DisplayState before = blank();
    put(before, 7, 7, 'x', 0x12);
    DisplayState after = before;
    put(after, 5, 5, 0, 0x07);     // code 0 shows as a blank too
    put(after, 6, 5, 0xFF, 0x0F);  // and code FFh; a blank's foreground is not seen
    put(after, 6, 6, ' ', 0x87);   // blinking, in the phase that shows it
    put(after, 8, 6, 'k', 0x00);   // a glyph in its own background colour
    put(after, 7, 7, 'x', 0x92);   // blinking, in the phase that shows it
    after.cursor_column = 30;      // a hidden cursor's moves show nothing
    after.dac[100 * 3] = 63;       // a DAC entry no text colour uses
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour), "");
    EXPECT_EQ(replayed(&before, before, ColourMode::ansi_16), "");
    DisplayState off_phase = after;
    off_phase.blink_visible = false;
    put(off_phase, 7, 7, 'x', 0x12);  // the one blinking glyph stands still: the phase shows nothing
    EXPECT_FALSE(has_blinking_cells(off_phase));
    EXPECT_EQ(replayed(&after, off_phase, ColourMode::true_colour), "");
}

TEST(TerminalRenderer, BlinkingCellsShowTheirBackgroundInTheOffPhase) {
    DisplayState shown = blank();
    put(shown, 4, 3, 'B', 0x9C);  // light red on blue, blinking
    DisplayState hidden = shown;
    hidden.blink_visible = false;
    EXPECT_TRUE(has_blinking_cells(shown));
    EXPECT_EQ(replayed(&shown, hidden, ColourMode::true_colour), framed("\x1b[3;4H\x1b[48;2;0;0;170m "));
    EXPECT_EQ(replayed(&hidden, shown, ColourMode::true_colour), framed("\x1b[3;4H\x1b[38;2;255;85;85;48;2;0;0;170mB"));
}

TEST(TerminalRenderer, BrightModeTurnsBit7IntoABrightBackgroundThatNeverBlinks) {
    DisplayState shown = blank();
    shown.bright_background = true;
    put(shown, 4, 3, 'B', 0x9C);
    DisplayState hidden = shown;
    hidden.blink_visible = false;
    EXPECT_FALSE(has_blinking_cells(shown));
    EXPECT_EQ(replayed(&shown, hidden, ColourMode::true_colour), "");

    DisplayState blinking = shown;
    blinking.bright_background = false;
    EXPECT_EQ(replayed(&blinking, shown, ColourMode::true_colour),
              framed("\x1b[3;4H\x1b[38;2;255;85;85;48;2;85;85;255mB"));
}

TEST(TerminalRenderer, CursorIsShownMovedAndHiddenAtTheEnd) {
    const DisplayState hidden = blank();
    DisplayState shown = hidden;
    shown.cursor_visible = true;
    shown.cursor_column = 5;
    shown.cursor_row = 10;
    EXPECT_EQ(replayed(&hidden, shown, ColourMode::true_colour), framed("\x1b[10;5H\x1b[?25h"));
    EXPECT_EQ(replayed(&shown, hidden, ColourMode::true_colour), framed("\x1b[?25l"));

    DisplayState moved = shown;
    moved.cursor_column = 6;
    EXPECT_EQ(replayed(&shown, moved, ColourMode::true_colour), framed("\x1b[C"));

    // Drawing hides the cursor meanwhile; the cell under it needs no move, the cursor does.
    DisplayState drawn = shown;
    put(drawn, 5, 10, '!', 0x07);
    EXPECT_EQ(replayed(&shown, drawn, ColourMode::true_colour),
              framed("\x1b[?25l" + std::string(grey_on_black) + "!\b\x1b[?25h"));
}

TEST(TerminalRenderer, TheCursorTakesTheCheapestWay) {
    DisplayState before = blank();
    put_text(before, 1, 3, "abcdefgh", 0x07);
    struct Case {
        int column;
        int row;
        const char* text;
        const char* frame;
    };
    // Each frame changes two cells; the second is reached from just after the first.
    const Case cases[] = {
        {6, 3, "E",
         "\x1b[3;2H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "BcdeE"},  // over three unchanged cells
        {40, 3, "E",
         "\x1b[3;2H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "B\x1b[40GE"},  // CHA ties with CUF
        {1, 5, "E",
         "\x1b[3;2H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "B\r\n\nE"},
        {3, 4, "E",
         "\x1b[3;2H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "B\nE"},
        {2, 1, "E",
         "\x1b[1;2H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "E\n\n\bB"},  // row by row
        {1, 1, "E",
         "\x1b[H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "E\n\nB"},
        {30, 20, "E",
         "\x1b[3;2H"
         "\x1b[38;2;170;170;170;48;2;0;0;0m"
         "B\x1b[20;30HE"},
    };
    for (const Case& c : cases) {
        DisplayState after = before;
        put(after, 2, 3, 'B', 0x07);
        put_text(after, c.column, c.row, c.text, 0x07);
        EXPECT_EQ(replayed(&before, after, ColourMode::true_colour), framed(c.frame)) << c.column << "," << c.row;
    }
}

TEST(TerminalRenderer, BlanksSetOnlyTheBackgroundAndRunsOfThemAreErased) {
    DisplayState before = blank();
    put_text(before, 1, 2, "some words here", 0x1F);
    DisplayState after = blank();
    put_text(after, 1, 2, "so", 0x1F);
    put_text(after, 3, 2, "             ", 0x17);  // the rest of the words, as blue blanks
    put_text(after, 1, 3, "X", 0x1E);
    // The foreground stays white after the blanks, so X needs only its own.
    EXPECT_EQ(replayed(&before, after, ColourMode::ansi_16), framed("\x1b[2;3H\x1b[44m\x1b[13X\r\n\x1b[93mX"));
}

TEST(TerminalRenderer, AWholePageMovedUpALineIsScrolled) {
    const DisplayState before = numbered_lines(1);
    const DisplayState after = numbered_lines(2);
    // The colours are not known: SGR 0 for the row that comes in blank, then row 25 written.
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour),
              framed("\x1b[m\x1b[1;25r\x1b[M\x1b[r\x1b[25H" + std::string(grey_on_black) + "line 26\x1b[73X"));
    // And down.
    EXPECT_EQ(replayed(&after, before, ColourMode::ansi_16),
              framed("\x1b[m\x1b[1;25r\x1b[L\x1b[r\x1b[37;40mline 1\x1b[74X"));
}

TEST(TerminalRenderer, ABandInsideTheFrameIsScrolledAndTheRestStays) {
    // A frame: title rows 1-4 and a bottom row that the scroll leaves alone or changes itself.
    DisplayState before = blank();
    for (int row = 1; row <= console::screen_rows; ++row) {
        put_text(before, 1, row, "\xBA text of line " + std::to_string(row + 10) + " \xBA", 0x1F);
    }
    for (int row = 1; row <= 4; ++row) put_text(before, 1, row, "title row " + std::to_string(row), 0x4E);
    put_text(before, 1, 25, "bar \xB0\xB0\xB0", 0x4E);
    DisplayState after = before;
    std::copy_n(before.text_page.begin() + 5 * 160, 19 * 160, after.text_page.begin() + 4 * 160);
    put_text(after, 1, 24, "\xBA a new line ", 0x1B);
    put(after, 5, 25, 0xDB, 0x4E);
    for (const ColourMode mode : {ColourMode::true_colour, ColourMode::xterm_256, ColourMode::ansi_16}) {
        const std::string frame = replayed(&before, after, mode);
        EXPECT_NE(frame.find("\x1b[5;24r\x1b[5H\x1b[M\x1b[r"), std::string::npos) << frame;
        // The scroll, the new row 24 and one cell of the bar; not rows 5-23 again.
        EXPECT_EQ(frame.find("text of line 16"), std::string::npos);
        EXPECT_LT(frame.size(), 200U) << static_cast<int>(mode) << frame;
    }
    // Two bands moved apart are each scrolled.
    DisplayState both = after;
    std::copy_n(before.text_page.begin() + 0 * 160, 4 * 160, both.text_page.begin() + 0 * 160);
    std::copy_n(before.text_page.begin() + 1 * 160, 2 * 160, both.text_page.begin() + 0 * 160);
    const std::string frame = replayed(&before, both, ColourMode::true_colour);
    EXPECT_NE(frame.find("\x1b[1;3r"), std::string::npos) << frame;
    EXPECT_NE(frame.find("\x1b[5;24r"), std::string::npos) << frame;
}

TEST(TerminalRenderer, AScrollThatCostsMoreThanTheCellsIsNotUsed) {
    DisplayState before = blank();
    put_text(before, 1, 1, "a", 0x07);
    put_text(before, 1, 2, "b", 0x07);
    DisplayState after = blank();
    put_text(after, 1, 1, "b", 0x07);  // row 2 moved up: cheaper to write two cells
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour),
              framed("\x1b[H" + std::string(grey_on_black) + "b\r\n "));
}

// Random pages frame after frame, on a terminal wider and taller than the page and on one just
// its size, in every colour mode, synchronized or not: every cell the model shows is the page's
// after every frame, and the terminal's columns and rows outside the page stay as the clear left
// them. In the terminal's palette a change of the DAC alone sends the entries it changes and
// nothing else.
TEST(TerminalRenderer, RandomFramesReplayToTheirPages) {
    std::mt19937 random(20261222);
    const auto below = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
    const std::uint8_t glyphs[] = {' ', 0, 0xFF, 'A', 'z', 0xDB, 0xC9, 0x01, 0xB0};
    const std::uint8_t attributes[] = {0x07, 0x17, 0x1F, 0x71, 0x00, 0x11, 0x8E, 0x9C, 0xF0, 0x4E, 0x88};
    const auto random_cell = [&](DisplayState& state, std::size_t cell) {
        state.text_page[cell * 2] = glyphs[below(std::size(glyphs))];
        state.text_page[cell * 2 + 1] = attributes[below(std::size(attributes))];
    };
    for (const ColourMode mode :
         {ColourMode::true_colour, ColourMode::xterm_256, ColourMode::ansi_16, ColourMode::terminal_palette}) {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(std::string(wide ? "100x30, mode " : "80x25, mode ") + std::to_string(static_cast<int>(mode)));
            VtModel model = wide ? VtModel(100, 30) : VtModel();
            TerminalState terminal;
            terminal.background_colour_erase = mode != ColourMode::xterm_256;
            DisplayState page = blank();
            for (std::size_t cell = 0; cell < page_cells; ++cell) random_cell(page, cell);
            int scrolled = 0;
            int palette_steps = 0;
            for (int frame = 0; frame < 100; ++frame) {
                const Palette shown_dac = page.dac;
                const bool known = terminal.known;
                bool dac_only = false;
                switch (below(8)) {
                case 0:
                case 1:
                case 2: {  // a band scrolled, new rows in
                    const int top = 1 + below(24);
                    const int bottom = top + 1 + below(console::screen_rows - top);
                    const int distance = 1 + below(bottom - top);
                    const bool up = below(2) == 0;
                    const DisplayState old = page;
                    for (int row = top; row <= bottom; ++row) {
                        const int source = up ? row + distance : row - distance;
                        for (int column = 0; column < 80; ++column) {
                            const std::size_t cell = static_cast<std::size_t>((row - 1) * 80 + column);
                            if (source >= top && source <= bottom) {
                                const std::size_t from = static_cast<std::size_t>((source - 1) * 80 + column);
                                page.text_page[cell * 2] = old.text_page[from * 2];
                                page.text_page[cell * 2 + 1] = old.text_page[from * 2 + 1];
                            } else {
                                random_cell(page, cell);
                            }
                        }
                    }
                    break;
                }
                case 3:  // scattered cells
                    for (int count = below(40); count >= 0; --count)
                        random_cell(page, static_cast<std::size_t>(below(2000)));
                    break;
                case 4:  // a palette entry, or a fade step
                    dac_only = true;
                    if (below(2) == 0) {
                        page.dac[static_cast<std::size_t>(below(768))] = static_cast<std::uint8_t>(below(64));
                    } else {
                        for (auto& component : page.dac) component = static_cast<std::uint8_t>(component * 7 / 8);
                    }
                    break;
                case 5:
                    page.blink_visible = !page.blink_visible;
                    if (below(4) == 0) page.bright_background = !page.bright_background;
                    break;
                case 6:
                    page.cursor_visible = below(3) != 0;
                    page.cursor_column = 1 + below(80);
                    page.cursor_row = 1 + below(25);
                    break;
                default:  // the terminal forgotten, as after a resize
                    if (below(4) == 0)
                        terminal = TerminalState{.background_colour_erase = terminal.background_colour_erase};
                    break;
                }
                const RenderOptions options{.synchronized_output = below(3) != 0};
                const std::string bytes = render_frame(terminal, page, mode, options);
                if (options.synchronized_output) {
                    EXPECT_TRUE(bytes.empty() || (bytes.starts_with(sync_on) && bytes.ends_with(sync_off)));
                } else {
                    EXPECT_EQ(bytes.find("\x1b[?2026"), std::string::npos) << "frame " << frame;
                }
                if (known && dac_only && mode == ColourMode::terminal_palette) {
                    const std::string entries = render_palette(&shown_dac, page.dac);
                    const bool bracketed = options.synchronized_output && !entries.empty();
                    EXPECT_EQ(bytes, bracketed ? framed(entries) : entries) << "frame " << frame;
                    palette_steps += entries.empty() ? 0 : 1;
                }
                const bool scrolls =
                    bytes.find("M\x1b[r") != std::string::npos || bytes.find("L\x1b[r") != std::string::npos;
                scrolled += scrolls ? 1 : 0;
                feed(model, bytes);
                ASSERT_TRUE(shows(model, page, mode)) << "frame " << frame;
                ASSERT_EQ(terminal.shown, page_looks(page, mode)) << "frame " << frame;
                if (mode == ColourMode::terminal_palette) {
                    // Held as last sent: the DAC or one that differs only where no text colour looks.
                    ASSERT_TRUE(terminal.palette.has_value()) << "frame " << frame;
                    ASSERT_EQ(render_palette(&*terminal.palette, page.dac), "") << "frame " << frame;
                }
                for (int row = 1; row <= model.rows(); ++row) {
                    for (int column = row > 25 ? 1 : 81; column <= model.columns(); ++column) {
                        ASSERT_EQ(model.cell(column, row), testing_support::VtCell{}) << column << "," << row;
                    }
                }
                if (terminal.cursor_row != 0) {
                    ASSERT_EQ(model.cursor_row(), terminal.cursor_row);
                    if (terminal.cursor_column != 0) {
                        ASSERT_EQ(model.cursor_column(), terminal.cursor_column);
                    }
                }
            }
            EXPECT_GT(scrolled, 10) << "the terminal's own scrolling was tried too seldom";
            if (mode == ColourMode::terminal_palette) {
                EXPECT_GT(palette_steps, 3) << "palette changes were tried too seldom";
            }
        }
    }
}

TEST(TerminalRenderer, DacChangeRepaintsEveryCellInThatColour) {
    DisplayState before = blank();
    for (int row = 1; row <= console::screen_rows; ++row) {
        for (int column = 1; column <= console::screen_columns; ++column) put(before, column, row, 'x', 0x07);
    }
    DisplayState after = before;
    after.dac[7 * 3 + 0] = 21;  // light grey (DAC entry 7) turns dark
    after.dac[7 * 3 + 1] = 21;
    after.dac[7 * 3 + 2] = 21;
    std::string rows;
    for (int row = 1; row <= console::screen_rows; ++row) rows += (row == 1 ? "" : "\r\n") + std::string(80, 'x');
    EXPECT_EQ(replayed(&before, after, ColourMode::true_colour), framed("\x1b[H\x1b[38;2;85;85;85;48;2;0;0;0m" + rows));
    EXPECT_EQ(changed_cell_count(&before, after, ColourMode::true_colour), 2000U);
    // Blanks show no foreground: a page of them does not change.
    DisplayState blank_after = blank();
    blank_after.dac = after.dac;
    const DisplayState blank_before = blank();
    EXPECT_EQ(replayed(&blank_before, blank_after, ColourMode::true_colour), "");
}

TEST(TerminalRenderer, FewerColoursUseTheirOwnSgrForms) {
    const DisplayState before = blank();
    DisplayState after = before;
    put(after, 1, 1, 'A', 0x1E);
    EXPECT_EQ(replayed(&before, after, ColourMode::xterm_256), framed("\x1b[H\x1b[38;5;227;48;5;19mA"));
    EXPECT_EQ(replayed(&before, after, ColourMode::ansi_16), framed("\x1b[H\x1b[93;44mA"));
    put(after, 2, 1, 'A', 0x71);  // dark colours: 30-37 and 40-47
    EXPECT_EQ(replayed(&before, after, ColourMode::ansi_16), framed("\x1b[H\x1b[93;44mA\x1b[34;47mA"));
}

TEST(TerminalRenderer, ColourChangesThatFewerColoursCannotShowAreNotSent) {
    DisplayState before = blank();
    put(before, 1, 1, 'A', 0x07);
    DisplayState after = before;
    after.dac[7 * 3 + 0] = 41;  // a shade off light grey
    EXPECT_EQ(replayed(&before, after, ColourMode::ansi_16), "");
    EXPECT_NE(replayed(&before, after, ColourMode::true_colour), "");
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
    }
}

TEST(ColourMode, DacComponentsScaleToEightBits) {
    EXPECT_EQ(dac_component_8bit(0), 0);
    EXPECT_EQ(dac_component_8bit(1), 4);
    EXPECT_EQ(dac_component_8bit(32), 130);
    EXPECT_EQ(dac_component_8bit(63), 255);
    EXPECT_EQ(dac_component_8bit(64 + 63), 255);  // only six bits are wired
}

// Both modes measure by components: half blue is as near black as blue, and black wins the tie
// (an eye would call it blue).
TEST(ColourMode, SixteenColoursAreMeasuredByComponents) {
    EXPECT_EQ(nearest_ansi_16({0, 0, 85}), 0);
    EXPECT_EQ(nearest_ansi_16({0, 0, 86}), 4);
}

TEST(ColourMode, GreysAndDarkColoursFindTheRampAndTheCube) {
    EXPECT_EQ(nearest_xterm_256({128, 128, 128}), 244);  // grey ramp 128
    EXPECT_EQ(nearest_xterm_256({0, 0, 4}), 16);
    EXPECT_EQ(nearest_xterm_256({255, 0, 0}), 196);
}

// The notice's lines, each checked to lie within the terminal, joined by spaces.
std::string notice_text(std::string_view bytes, int columns, int rows) {
    std::string text;
    std::size_t at = 0;
    while ((at = bytes.find("\x1b[", at)) != std::string_view::npos) {
        at += 2;
        const std::size_t final_byte = bytes.find_first_not_of("0123456789;", at);
        if (final_byte == std::string_view::npos) break;
        if (bytes[final_byte] != 'H') continue;  // not a cursor move
        const std::string_view parameters = bytes.substr(at, final_byte - at);
        const std::size_t separator = parameters.find(';');
        const int row = parameters.empty() ? 1 : std::stoi(std::string(parameters.substr(0, separator)));
        const int column =
            separator == std::string_view::npos ? 1 : std::stoi(std::string(parameters.substr(separator + 1)));
        at = final_byte + 1;
        const std::size_t end = std::min(bytes.find('\x1b', at), bytes.size());
        const std::string_view line = bytes.substr(at, end - at);
        EXPECT_GE(column, 1);
        EXPECT_LE(column - 1 + static_cast<int>(line.size()), columns) << line;
        EXPECT_LE(row, rows) << line;
        if (!text.empty()) text += ' ';
        text += line;
    }
    return text;
}

TEST(TerminalRenderer, SizeNoticeTellsBothSizesAndHowToGoOnWithinTheTerminal) {
    const std::string needs = "textdeck needs a terminal of at least 80 x 25 characters; this one is ";
    const struct {
        int columns;
        int rows;
        std::string text;
    } cases[] = {
        {80, 24, needs + "80 x 24. Make the window 1 row taller to go on, or press Ctrl-C to leave."},
        {79, 20,
         needs + "79 x 20. Make the window 1 column wider and 5 rows taller to go on, or press Ctrl-C to leave."},
        {12, 20,
         needs + "12 x 20. Make the window 68 columns wider and 5 rows taller to go on, or press Ctrl-C to leave."},
        {40, 3, "Needs 80 x 25; this is 40 x 3. Make it 40 columns wider and 22 rows taller, or Ctrl-C to leave."},
        {20, 5, "Needs 80 x 25; this is 20 x 5. Enlarge it, or Ctrl-C to leave."},
        {6, 1, "Needs"},
    };
    for (const auto& test : cases) {
        const std::string notice = render_size_notice(test.columns, test.rows);
        EXPECT_TRUE(notice.starts_with(std::string(sync_on) + "\x1b[?25l\x1b[0m\x1b[2J"));
        EXPECT_TRUE(notice.ends_with(sync_off));
        EXPECT_EQ(notice_text(notice, test.columns, test.rows), test.text) << test.columns << " x " << test.rows;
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
