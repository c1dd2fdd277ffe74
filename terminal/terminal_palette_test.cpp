#include "terminal/terminal_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/palette_fade.h"
#include "terminal/terminal_renderer.h"
#include "testing/test_machine.h"
#include "testing/vt_model.h"

namespace terminal {
namespace {

using console::standard_palette;

// The VGA's 16 colours in ANSI order: red is PC colour 4, brown (6) stands in for yellow.
constexpr std::string_view standard_entries =
    "\x1b]4;0;rgb:00/00/00\x1b\\\x1b]4;1;rgb:aa/00/00\x1b\\\x1b]4;2;rgb:00/aa/00\x1b\\"
    "\x1b]4;3;rgb:aa/55/00\x1b\\\x1b]4;4;rgb:00/00/aa\x1b\\\x1b]4;5;rgb:aa/00/aa\x1b\\"
    "\x1b]4;6;rgb:00/aa/aa\x1b\\\x1b]4;7;rgb:aa/aa/aa\x1b\\\x1b]4;8;rgb:55/55/55\x1b\\"
    "\x1b]4;9;rgb:ff/55/55\x1b\\\x1b]4;10;rgb:55/ff/55\x1b\\\x1b]4;11;rgb:ff/ff/55\x1b\\"
    "\x1b]4;12;rgb:55/55/ff\x1b\\\x1b]4;13;rgb:ff/55/ff\x1b\\\x1b]4;14;rgb:55/ff/ff\x1b\\"
    "\x1b]4;15;rgb:ff/ff/ff\x1b\\";

// The DAC at a fade's level, as the fade writes it.
console::Palette faded(std::uint8_t level) {
    testing_support::TestMachine test;
    console::set_palette_level(test.machine, standard_palette, level);
    return test.machine.display.dac;
}

TEST(TerminalPalette, WithoutAPreviousDacEveryEntryIsSet) {
    EXPECT_EQ(render_palette(nullptr, standard_palette), standard_entries);
}

TEST(TerminalPalette, AFadeStepSetsTheEntriesItChangesOnly) {
    const console::Palette first_step = faded(62);
    // Black stays black; 42 becomes 41 (a6), 21 becomes 20 (51), 63 becomes 62 (fb).
    EXPECT_EQ(render_palette(&standard_palette, first_step),
              "\x1b]4;1;rgb:a6/00/00\x1b\\\x1b]4;2;rgb:00/a6/00\x1b\\\x1b]4;3;rgb:a6/51/00\x1b\\"
              "\x1b]4;4;rgb:00/00/a6\x1b\\\x1b]4;5;rgb:a6/00/a6\x1b\\\x1b]4;6;rgb:00/a6/a6\x1b\\"
              "\x1b]4;7;rgb:a6/a6/a6\x1b\\\x1b]4;8;rgb:51/51/51\x1b\\\x1b]4;9;rgb:fb/51/51\x1b\\"
              "\x1b]4;10;rgb:51/fb/51\x1b\\\x1b]4;11;rgb:fb/fb/51\x1b\\\x1b]4;12;rgb:51/51/fb\x1b\\"
              "\x1b]4;13;rgb:fb/51/fb\x1b\\\x1b]4;14;rgb:51/fb/fb\x1b\\\x1b]4;15;rgb:fb/fb/fb\x1b\\");
    EXPECT_EQ(render_palette(&first_step, first_step), "");

    console::Palette brown_changed = standard_palette;
    brown_changed[20 * 3 + 1] = 63;  // brown's own DAC entry, not entry 6
    brown_changed[6 * 3 + 1] = 0;    // a DAC entry no text colour uses
    EXPECT_EQ(render_palette(&standard_palette, brown_changed), "\x1b]4;3;rgb:aa/ff/00\x1b\\");
}

TEST(TerminalPalette, RestoreSetsReportedEntriesBackAndResetsTheOthers) {
    std::array<std::optional<ReportedColour>, queried_palette_entries> reported{};
    reported[0] = ReportedColour{0, 0, 0};
    reported[1] = ReportedColour{0xCDCD, 0x0001, 0xFFFF};
    reported[15] = ReportedColour{0xFFFF, 0xFFFF, 0xFFFF};
    std::string expected = "\x1b]4;0;rgb:0000/0000/0000\x1b\\\x1b]4;1;rgb:cdcd/0001/ffff\x1b\\";
    for (int index = 2; index < 15; ++index) expected += "\x1b]104;" + std::to_string(index) + "\x1b\\";
    expected += "\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\";
    EXPECT_EQ(palette_restore(reported), expected);
}

TEST(TerminalPalette, TheChoiceIsTheSettingsOrTheTerminalsAnswers) {
    EXPECT_EQ(palette_choice("terminal"), PaletteChoice::terminal);
    EXPECT_EQ(palette_choice("cells"), PaletteChoice::cells);
    EXPECT_EQ(palette_choice(""), PaletteChoice::detect);
    EXPECT_EQ(palette_choice("Terminal"), PaletteChoice::detect);

    TerminalAnswers all;
    all.palette.fill(ReportedColour{});
    TerminalAnswers all_but_one = all;
    all_but_one.palette[9].reset();
    const TerminalAnswers none;
    EXPECT_TRUE(use_terminal_palette(PaletteChoice::detect, all));
    EXPECT_FALSE(use_terminal_palette(PaletteChoice::detect, all_but_one));
    EXPECT_FALSE(use_terminal_palette(PaletteChoice::detect, none));
    EXPECT_TRUE(use_terminal_palette(PaletteChoice::terminal, none));
    EXPECT_FALSE(use_terminal_palette(PaletteChoice::cells, all));
}

// A page of every attribute, drawn in the terminal's palette.
DisplayState every_attribute(const console::Palette& dac) {
    DisplayState state;
    for (std::size_t cell = 0; cell < state.text_page.size() / 2; ++cell) {
        state.text_page[cell * 2] = 'A';
        state.text_page[cell * 2 + 1] = static_cast<std::uint8_t>(cell);
    }
    state.dac = dac;
    return state;
}

TEST(TerminalPalette, TheWholePageIsDrawnInIndexedColoursAfterThePalette) {
    DisplayState page = every_attribute(standard_palette);
    for (std::size_t cell = 0; cell < page.text_page.size() / 2; ++cell) page.text_page[cell * 2 + 1] = 0x07;
    page.text_page[1] = 0x1E;  // yellow (14) as 93 on blue (1) as 44
    page.text_page[3] = 0xF8;  // dark grey on a bright white background
    page.bright_background = true;
    const std::string frame = render_frame(nullptr, page, ColourMode::terminal_palette);
    EXPECT_TRUE(frame.starts_with("\x1b[?2026h" + std::string(standard_entries) + "\x1b[?25l")) << frame;
    // The clear leaves the cursor at home: the first cell needs no move.
    EXPECT_TRUE(frame.find("\x1b[2J\x1b[r\x1b[93;44mA\x1b[90;107mA\x1b[37;40mAA") != std::string::npos) << frame;
    EXPECT_EQ(frame.find("38;"), std::string::npos);
    EXPECT_EQ(frame.find("48;"), std::string::npos);

    // On a terminal: each cell's indexes through the palette just set are the DAC's colours.
    testing_support::VtModel model;
    ASSERT_TRUE(model.feed(frame)) << model.error();
    struct Seen {
        int column;
        std::uint32_t foreground;
        std::uint32_t background;
    };
    for (const Seen& seen : {Seen{1, 0xFFFF55, 0x0000AA}, Seen{2, 0x555555, 0xFFFFFF}, Seen{80, 0xAAAAAA, 0}}) {
        const testing_support::VtCell& cell = model.cell(seen.column, 1);
        EXPECT_EQ(cell.glyph, U'A') << seen.column;
        EXPECT_EQ(model.seen(cell.foreground), seen.foreground) << seen.column;
        EXPECT_EQ(model.seen(cell.background), seen.background) << seen.column;
    }
}

// The whole of a fade out and back in, level by level as the fades write the DAC: no cell is
// repainted, and no step comes near 400 bytes.
TEST(TerminalPalette, AFadeSendsPaletteEntriesOnlyAndFewOfThem) {
    const DisplayState page = every_attribute(standard_palette);
    std::vector<int> levels;
    for (int level = 63; level >= 0; --level) levels.push_back(level);
    for (int level = 0; level <= 63; ++level) levels.push_back(level);
    DisplayState shown = page;
    for (const int level : levels) {
        DisplayState next = page;
        next.dac = faded(static_cast<std::uint8_t>(level));
        const std::string bytes = render_frame(&shown, next, ColourMode::terminal_palette);
        EXPECT_EQ(changed_cell_count(&shown, next, ColourMode::terminal_palette), 0U);
        if (next.dac == shown.dac) {
            EXPECT_EQ(bytes, "") << "level " << level << " again";
        } else {
            EXPECT_EQ(bytes, "\x1b[?2026h" + render_palette(&shown.dac, next.dac) + "\x1b[?2026l") << "level " << level;
            EXPECT_LE(bytes.size(), 400U) << "level " << level;
        }
        shown = next;
    }
}

}  // namespace
}  // namespace terminal
