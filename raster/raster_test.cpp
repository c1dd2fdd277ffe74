#include "raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "console/screen.h"
#include "console/vga_colour.h"
#include "raster/font_file.h"
#include "testing/test_machine.h"

namespace raster {
namespace {

using console::Rgb;
using testing_support::TestMachine;

constexpr Rgb black{0, 0, 0};
constexpr Rgb blue{0, 0, 170};
constexpr Rgb light_grey{170, 170, 170};
constexpr Rgb bright_blue{85, 85, 255};
constexpr Rgb yellow{255, 255, 85};

// A font whose glyphs are blank but for the pattern 10100001 on scan line 5: the leftmost and
// the rightmost of the glyph's 8 columns are lit, so the ninth shows whether it repeats the
// eighth.
Font synthetic_font() {
    Font font;
    for (Glyph& glyph : font.glyphs) glyph[5] = 0xA1;
    return font;
}

Rgb pixel(const Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    EXPECT_EQ(image.rgba[at + 3], 255);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// A scan line of a cell (column and row from 1) as '#' for the foreground, '.' for the
// background and '?' for anything else.
std::string scan_line(const Image& image, int column, int row, int line, Rgb foreground, Rgb background) {
    std::string pixels;
    for (int x = 0; x < cell_width; ++x) {
        const Rgb shown = pixel(image, (column - 1) * cell_width + x, (row - 1) * cell_height + line);
        pixels += shown == foreground ? '#' : shown == background ? '.' : '?';
    }
    return pixels;
}

void put_cell(console::Machine& machine, int column, int row, std::uint8_t character, std::uint8_t attribute) {
    auto cell = console::page_from(machine, console::cell_offset(column, row));
    cell[0] = character;
    cell[1] = attribute;
}

TEST(Raster, IsTheWholePageAtNineBySixteen) {
    TestMachine t;
    const Image image = render(t.machine.display, synthetic_font(), 0);
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 400);
    EXPECT_EQ(image.rgba.size(), 720U * 400 * 4);
    // Blanks in light grey on black: the pattern in the last cell too, nothing else lit.
    EXPECT_EQ(scan_line(image, 80, 25, 5, light_grey, black), "#.#....#.");
    EXPECT_EQ(scan_line(image, 80, 25, 4, light_grey, black), ".........");
}

TEST(Raster, CellsAsTheVgaDrawsThem) {
    struct Case {
        const char* what;
        std::uint8_t character;
        std::uint8_t attribute;
        bool bright_background;
        std::uint64_t frame;
        Rgb foreground;
        Rgb background;
        const char* line_5;
    };
    const Case cases[] = {
        {"line graphics, first", 0xC0, 0x07, false, 0, light_grey, black, "#.#....##"},
        {"line graphics, last", 0xDF, 0x07, false, 0, light_grey, black, "#.#....##"},
        {"below line graphics", 0xBF, 0x07, false, 0, light_grey, black, "#.#....#."},
        {"above line graphics", 0xE0, 0x07, false, 0, light_grey, black, "#.#....#."},
        {"a letter", 'A', 0x1E, false, 0, yellow, blue, "#.#....#."},
        {"blinking, shown", 'A', 0x9E, false, 15, yellow, blue, "#.#....#."},
        {"blinking, hidden", 'A', 0x9E, false, 16, yellow, blue, "........."},
        {"blinking, hidden to the end", 0xC4, 0x9E, false, 31, yellow, blue, "........."},
        {"blinking, shown again", 'A', 0x9E, false, 32, yellow, blue, "#.#....#."},
        {"bright background", 'A', 0x9E, true, 16, yellow, bright_blue, "#.#....#."},
    };
    for (const Case& c : cases) {
        TestMachine t;
        console::hide_cursor(t.machine);
        console::set_bright_background(t.machine, c.bright_background);
        put_cell(t.machine, 40, 12, c.character, c.attribute);
        const Image image = render(t.machine.display, synthetic_font(), c.frame);
        EXPECT_EQ(scan_line(image, 40, 12, 5, c.foreground, c.background), c.line_5) << c.what;
        EXPECT_EQ(scan_line(image, 40, 12, 0, c.foreground, c.background), ".........") << c.what;
        EXPECT_EQ(scan_line(image, 40, 12, 15, c.foreground, c.background), ".........") << c.what;
    }
}

TEST(Raster, CursorCoversItsScanLinesInTheForeground) {
    struct Case {
        const char* what;
        std::uint8_t start;
        std::uint8_t end;
        int column;
        int row;
        std::uint64_t frame;
        int first_line;  // -1 for both: no cursor
        int last_line;
    };
    const Case cases[] = {
        {"the mode's underline", 0x06, 0x07, 10, 3, 0, 13, 14},
        {"shown to the 8th frame", 0x06, 0x07, 10, 3, 7, 13, 14},
        {"hidden from the 8th", 0x06, 0x07, 10, 3, 8, -1, -1},
        {"shown again from the 16th", 0x06, 0x07, 10, 3, 16, 13, 14},
        {"show_cursor's shape", 0x05, 0x06, 10, 3, 0, 13, 14},
        {"a block", 0x00, 0x07, 80, 25, 0, 0, 15},
        {"hidden by its shape", 0x26, 0x07, 10, 3, 0, -1, -1},
        {"right of the page", 0x06, 0x07, 81, 3, 0, -1, -1},
        {"below the page", 0x06, 0x07, 10, 26, 0, -1, -1},
        {"column 0", 0x06, 0x07, 0, 3, 0, -1, -1},
    };
    for (const Case& c : cases) {
        TestMachine t;
        t.machine.display.cursor_start = c.start;
        t.machine.display.cursor_end = c.end;
        console::goto_cell(t.machine, static_cast<std::uint8_t>(c.column), static_cast<std::uint8_t>(c.row));
        const int column = std::clamp(c.column, 1, 80);
        const int row = std::clamp(c.row, 1, 25);
        put_cell(t.machine, column, row, 'A', 0x1E);
        const Image image = render(t.machine.display, synthetic_font(), c.frame);
        for (int line = 0; line < cell_height; ++line) {
            const bool covered = line >= c.first_line && line <= c.last_line;
            const std::string expected = covered ? "#########" : line == 5 ? "#.#....#." : ".........";
            EXPECT_EQ(scan_line(image, column, row, line, yellow, blue), expected) << c.what << ", line " << line;
        }
    }
}

TEST(Raster, ColoursComeFromTheDacEntriesThePaletteSelects) {
    TestMachine t;
    console::hide_cursor(t.machine);
    auto& dac = t.machine.display.dac;
    dac[1 * 3] = 63;  // blue's entry made red
    dac[1 * 3 + 2] = 0;
    dac[20 * 3 + 1] = 32;  // brown is entry 20, not 6
    dac[6 * 3] = 0;
    dac[63 * 3 + 2] = 0x40 | 10;  // bits above the six are not wired
    put_cell(t.machine, 1, 1, 'A', 0x16);
    put_cell(t.machine, 2, 1, 'A', 0x0F);
    const Image image = render(t.machine.display, synthetic_font(), 0);
    EXPECT_EQ(scan_line(image, 1, 1, 5, Rgb{170, 130, 0}, Rgb{255, 0, 0}), "#.#....#.");
    EXPECT_EQ(scan_line(image, 2, 1, 5, Rgb{255, 255, 40}, black), "#.#....#.");
}

TEST(Raster, LinesOfAnyNumberWithoutTheCursor) {
    TestMachine t;
    std::vector<std::uint8_t> cells(3 * console::line_bytes + 7, 0);
    cells[2 * console::line_bytes + 2] = 0xC0;  // line 3, column 2
    cells[2 * console::line_bytes + 3] = 0x1E;
    cells[1] = 0x1E;  // where the machine's cursor stands
    const Image image = render_lines(cells, t.machine.display, synthetic_font(), 0);
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 3 * 16);
    EXPECT_EQ(scan_line(image, 2, 3, 5, yellow, blue), "#.#....##");
    EXPECT_EQ(scan_line(image, 1, 1, 13, yellow, blue), ".........");
}

// The VGA font's own glyphs, where Debian's console-data has put it.
TEST(Raster, RealFontGlyphs) {
    if (!std::filesystem::exists(default_font_path)) GTEST_SKIP() << default_font_path << " is not installed";
    const posix::Result<Font> font = read_font_file(default_font_path);
    ASSERT_TRUE(font) << font.problem();
    TestMachine t;
    console::hide_cursor(t.machine);
    put_cell(t.machine, 1, 1, 0xC4, 0x07);  // ─, whose line runs on into the ninth column
    put_cell(t.machine, 2, 1, 'A', 0x07);
    put_cell(t.machine, 3, 1, 0xB0, 0x07);  // ░, which leaves the ninth column alone
    const Image image = render(t.machine.display, font.value(), 0);
    for (int line = 0; line < cell_height; ++line) {
        EXPECT_EQ(scan_line(image, 1, 1, line, light_grey, black), line == 7 ? "#########" : ".........") << line;
    }
    const char* const letter[] = {".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..",
                                  "##...##..", "#######..", "##...##..", "##...##..", "##...##..", "##...##..",
                                  ".........", ".........", ".........", "........."};
    for (int line = 0; line < cell_height; ++line) {
        EXPECT_EQ(scan_line(image, 2, 1, line, light_grey, black), letter[line]) << line;
    }
    EXPECT_EQ(scan_line(image, 3, 1, 0, light_grey, black), "...#...#.");
}

}  // namespace
}  // namespace raster
