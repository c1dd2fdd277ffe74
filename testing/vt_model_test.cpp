#include "testing/vt_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace testing_support {
namespace {

using Kind = VtColour::Kind;

std::u32string row_glyphs(const VtModel& model, int row, int first, int last) {
    std::u32string text;
    for (int column = first; column <= last; ++column) text += model.cell(column, row).glyph;
    return text;
}

TEST(VtModel, TextTakesThePenAndTheCursorMovesAsTold) {
    VtModel model(10, 4);
    ASSERT_TRUE(model.feed("\x1b[2;3H\x1b[38;2;1;2;3;44mA\xE2\x95\x94"));
    EXPECT_EQ(row_glyphs(model, 2, 3, 4), U"A\u2554");
    EXPECT_EQ(model.cell(3, 2).foreground, (VtColour{Kind::rgb, 0x010203}));
    EXPECT_EQ(model.cell(3, 2).background, (VtColour{Kind::indexed, 4}));
    EXPECT_TRUE(model.cell(3, 2).written);
    EXPECT_FALSE(model.cell(5, 2).written);

    struct Move {
        const char* bytes;
        int column;
        int row;
    };
    const Move moves[] = {
        {"\x1b[H", 1, 1},  {"\x1b[3B", 1, 4},  {"\x1b[9A", 1, 1}, {"\x1b[4C", 5, 1},      {"\b", 4, 1},
        {"\x1b[2D", 2, 1}, {"\x1b[7G", 7, 1},  {"\x1b[3d", 7, 3}, {"\r", 1, 3},           {"\n", 1, 4},
        {"\n", 1, 4},      {"\x1b[;9H", 9, 1}, {"\x1bM", 9, 1},   {"\x1b[99;99H", 10, 4}, {"\x1b[m\x1b[2A", 10, 2},
    };
    for (const Move& move : moves) {
        ASSERT_TRUE(model.feed(move.bytes)) << model.error();
        EXPECT_EQ(model.cursor_column(), move.column) << move.bytes;
        EXPECT_EQ(model.cursor_row(), move.row) << move.bytes;
    }
}

TEST(VtModel, SgrFormsSetAndResetColours) {
    VtModel model(10, 2);
    ASSERT_TRUE(model.feed("\x1b[93;100ma\x1b[38;5;200;48;5;19mb\x1b[39mc\x1b[0;31md\x1b[49me\x1b[mf"));
    const VtColour none;
    const VtColour expected[][2] = {
        {{Kind::indexed, 11}, {Kind::indexed, 8}},
        {{Kind::indexed, 200}, {Kind::indexed, 19}},
        {none, {Kind::indexed, 19}},
        {{Kind::indexed, 1}, none},
        {{Kind::indexed, 1}, none},
        {none, none},
    };
    for (int column = 1; column <= 6; ++column) {
        EXPECT_EQ(model.cell(column, 1).foreground, expected[column - 1][0]) << column;
        EXPECT_EQ(model.cell(column, 1).background, expected[column - 1][1]) << column;
    }
}

TEST(VtModel, AutoWrapDecidesWhatTheLastColumnDoes) {
    VtModel model(4, 2);
    ASSERT_TRUE(model.feed("abcdE"));
    EXPECT_EQ(row_glyphs(model, 1, 1, 4), U"abcd");
    EXPECT_EQ(row_glyphs(model, 2, 1, 1), U"E");

    VtModel unwrapped(4, 2);
    ASSERT_TRUE(unwrapped.feed("\x1b[?7labcdE"));
    EXPECT_FALSE(unwrapped.auto_wrap());
    EXPECT_EQ(row_glyphs(unwrapped, 1, 1, 4), U"abcE");
    EXPECT_EQ(unwrapped.cursor_column(), 4);
    EXPECT_FALSE(unwrapped.cell(1, 2).written);
}

TEST(VtModel, ScrollRegionsMoveRowsAndBringInBlanksInTheBackground) {
    VtModel model(3, 5);
    ASSERT_TRUE(model.feed("\x1b[Haaa\x1b[2Hbbb\x1b[3Hccc\x1b[4Hddd\x1b[5Heee"));
    ASSERT_TRUE(model.feed("\x1b[2;4r"));
    EXPECT_EQ(model.cursor_column(), 1);  // DECSTBM homes the cursor
    EXPECT_EQ(model.cursor_row(), 1);
    ASSERT_TRUE(model.feed("\x1b[2H\x1b[42m\x1b[M"));  // delete line 2: c, d up, blank at 4
    const auto column_1 = [&] {
        std::u32string text;
        for (int row = 1; row <= 5; ++row) text += model.cell(1, row).glyph;
        return text;
    };
    EXPECT_EQ(column_1(), U"acd e");
    EXPECT_EQ(model.cell(2, 4).background, (VtColour{Kind::indexed, 2}));
    ASSERT_TRUE(model.feed("\x1b[2L"));  // insert two at row 2: c pushed to 4, d out
    EXPECT_EQ(column_1(), U"a  ce");
    ASSERT_TRUE(model.feed("\x1b[4H\n\n"));  // LF at the bottom margin scrolls the region
    EXPECT_EQ(column_1(), U"ac  e");
    EXPECT_EQ(model.cursor_row(), 4);
    ASSERT_TRUE(model.feed("\x1b[2H\x1bM"));  // reverse index at the top margin
    EXPECT_EQ(column_1(), U"a c e");
    ASSERT_TRUE(model.feed("\x1b[r"));
    EXPECT_TRUE(model.scroll_region_is_whole_screen());
    ASSERT_TRUE(model.feed("\x1b[5H\n"));
    EXPECT_EQ(column_1(), U" c e ");
}

TEST(VtModel, ErasesTakeTheBackground) {
    VtModel model(5, 2);
    ASSERT_TRUE(model.feed("abcde\x1b[2Hvwxyz\x1b[1;2H\x1b[44m\x1b[2X"));
    EXPECT_EQ(row_glyphs(model, 1, 1, 5), U"a  de");
    EXPECT_EQ(model.cell(3, 1).background, (VtColour{Kind::indexed, 4}));
    EXPECT_FALSE(model.cell(3, 1).written);
    ASSERT_TRUE(model.feed("\x1b[2;4H\x1b[1K"));
    EXPECT_EQ(row_glyphs(model, 2, 1, 5), U"    z");
    ASSERT_TRUE(model.feed("\x1b[K"));
    EXPECT_EQ(row_glyphs(model, 2, 1, 5), U"     ");
    ASSERT_TRUE(model.feed("\x1b[0m\x1b[2J"));
    EXPECT_EQ(model.cell(1, 1), VtCell{});
}

TEST(VtModel, SequencesMaySplitAcrossFeeds) {
    VtModel model(5, 2);
    const std::string bytes = "\x1b[2;3H\x1b[38;5;9m\xE2\x98\xBA";
    for (const char byte : bytes) ASSERT_TRUE(model.feed(std::string(1, byte)));
    EXPECT_EQ(model.cell(3, 2).glyph, U'\u263A');
    EXPECT_EQ(model.cell(3, 2).foreground, (VtColour{Kind::indexed, 9}));
}

TEST(VtModel, ThePaletteIsSetByOsc4AndResetByOsc104) {
    VtModel model(4, 1);
    EXPECT_EQ(model.palette_entry(3), std::nullopt);
    ASSERT_TRUE(model.feed("\x1b]4;3;rgb:aa/55/00\x1b\\\x1b]4;12;rgb:f/8/0;0;rgb:0101/fFfF/abc\a\x1b[33;44mx"))
        << model.error();
    EXPECT_EQ(model.palette_entry(3), 0xAA5500U);
    EXPECT_EQ(model.palette_entry(12), 0xFF8800U);  // one digit a component: f as ff, 8 as 88
    EXPECT_EQ(model.palette_entry(0), 0x01FFABU);   // four digits: the high byte; three: abc as ab
    // A cell keeps its index: what it looks like is the palette's.
    EXPECT_EQ(model.cell(1, 1).foreground, (VtColour{Kind::indexed, 3}));
    EXPECT_EQ(model.seen(model.cell(1, 1).foreground), 0xAA5500U);
    EXPECT_EQ(model.seen(model.cell(1, 1).background), std::nullopt);  // entry 4 not set
    EXPECT_EQ(model.seen(VtColour{Kind::rgb, 0x123456}), 0x123456U);
    EXPECT_EQ(model.seen(VtColour{Kind::indexed, 16}), std::nullopt);
    EXPECT_EQ(model.seen(VtColour{}), std::nullopt);
    ASSERT_TRUE(model.feed("\x1b]4;3;rgb:00/00/00\x1b\\"));
    EXPECT_EQ(model.seen(model.cell(1, 1).foreground), 0U);

    // Split across feeds like any sequence.
    for (const char byte : std::string_view("\x1b]104;3\x1b\\")) ASSERT_TRUE(model.feed(std::string(1, byte)));
    EXPECT_EQ(model.palette_entry(3), std::nullopt);
    EXPECT_EQ(model.palette_entry(12), 0xFF8800U);
    ASSERT_TRUE(model.feed("\x1b]104\a"));
    EXPECT_EQ(model.palette_entry(12), std::nullopt);
    EXPECT_EQ(model.palette_entry(0), std::nullopt);
}

TEST(VtModel, WhatItDoesNotKnowIsAnError) {
    const char* const unknown[] = {
        "\x1b[S",
        "\x1b[2T",
        "\x1b[1m",
        "\x1b[5m",
        "\0337",  // ESC 7
        "\x1b[?1049h",
        "\x1b[3J",
        "\x1b[38;5m",
        "\x1b[38:2m",
        "\x01",
        "\xC3\x28",
        "\xC2\x85",
        "\x1b[5;5r",
        "\x1b[2f",
        "\x1b[5;9r\x1b[1H\x1b[M",  // a line deleted outside the scroll region
        "\x1b]4;1;?\x1b\\",        // a palette query: the model answers nothing
        "\x1b]4;16;rgb:00/00/00\x1b\\",
        "\x1b]4;1;#ff0000\x1b\\",
        "\x1b]4;1;rgb:00/00\x1b\\",
        "\x1b]4;1;rgb:00/00/12345\x1b\\",
        "\x1b]4;1;rgb:00/0g/00\x1b\\",
        "\x1b]4;1\x1b\\",
        "\x1b]4;1;rgb:00/00/00\x1b[m",  // not ended by ST
        "\x1b]104;\x1b\\",
        "\x1b]10;?\a",
    };
    for (const char* bytes : unknown) {
        VtModel model(10, 10);
        EXPECT_FALSE(model.feed(bytes)) << bytes;
        EXPECT_FALSE(model.error().empty()) << bytes;
        EXPECT_FALSE(model.feed("a")) << "the first error sticks";
    }
}

}  // namespace
}  // namespace testing_support
