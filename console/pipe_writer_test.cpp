#include "console/pipe_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/random.h"
#include "console/screen.h"
#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::attribute_at;
using testing_support::row_text;
using testing_support::TestMachine;

struct PipeCase {
    const char* text;
    const char* shown;                     // what row 1 shows
    std::vector<std::uint8_t> attributes;  // attribute of each shown character
};

// Every case starts in attribute 0x17 (light grey on blue) at column 1, row 1.
const PipeCase pipe_cases[] = {
    {"plain", "plain", {0x17, 0x17, 0x17, 0x17, 0x17}},
    {"|14a|07b", "ab", {0x1E, 0x17}},
    {"|01a|09b|10c|15d", "abcd", {0x11, 0x19, 0x1A, 0x1F}},
    {"|00|16|19", "|00|16|19", std::vector<std::uint8_t>(9, 0x17)},
    {"|xy", "|XY", {0x17, 0x17, 0x17}},
    {"|b9a", "a", {0x17}},  // background 1 again: |B9 keeps three bits
    {"|B4a|BFb|bcc", "abc", {0x47, 0x77, 0x47}},
    {"|B0|BGa", "|BGa", {0x07, 0x07, 0x07, 0x07}},
    {"|N1x", "|N1x", {0x17, 0x17, 0x17, 0x17}},
    {"a|RXb|R0c", "abc", {0x17, 0x17, 0x17}},  // unknown R codes vanish
    {"||05", "||05", {0x17, 0x17, 0x17, 0x17}},
    {"|1x|0", "|1X|0", {0x17, 0x17, 0x17, 0x17, 0x17}},
    // A '|' too near the end takes only the letters that are there.
    {"ab|", "ab|", {0x17, 0x17, 0x17}},
    {"ab|1", "ab|1", {0x17, 0x17, 0x17, 0x17}},
    {"ab|n", "ab|N", {0x17, 0x17, 0x17, 0x17}},
    {"ab|R", "ab", {0x17, 0x17}},
    {"|0", "|0", {0x17, 0x17}},
    {"|", "|", {0x17}},
};

// Every code is read from its '|', however much text follows.
TEST(PipeWriter, ReadsEachCodeAsTheWriterTakesIt) {
    using K = PipeCodeKind;
    struct CodeCase {
        const char* text;
        PipeCodeKind kind;
        int colour;           // of foreground and background codes
        const char* written;  // of written_back codes
    };
    const CodeCase cases[] = {
        {"|01", K::foreground, 1, ""},
        {"|09x", K::foreground, 9, ""},
        {"|10", K::foreground, 10, ""},
        {"|15", K::foreground, 15, ""},
        {"|00", K::written_back, 0, "|00"},
        {"|16", K::written_back, 0, "|16"},
        {"|1a", K::written_back, 0, "|1A"},
        {"|B0", K::background, 0, ""},
        {"|b9", K::background, 9, ""},
        {"|BA", K::background, 10, ""},
        {"|BB", K::background, 11, ""},
        {"|BC", K::background, 12, ""},
        {"|bd", K::background, 13, ""},
        {"|BE", K::background, 14, ""},
        {"|BF", K::background, 15, ""},
        {"|BG", K::written_back, 0, "|BG"},
        {"|RF", K::random_foreground, 0, ""},
        {"|rb", K::random_background, 0, ""},
        {"|Rc", K::random_attribute, 0, ""},
        {"|RX", K::dropped, 0, ""},
        {"|R0", K::dropped, 0, ""},
        {"|NL", K::line_end, 0, ""},
        {"|nl", K::line_end, 0, ""},
        {"|N1", K::written_back, 0, "|N1"},
        {"|xy", K::written_back, 0, "|XY"},
        {"||05", K::written_back, 0, "||0"},
        {"|\x82", K::written_back, 0, "|\x82"},
        // Near the end of the text: only the letters that are there.
        {"|R", K::dropped, 0, ""},
        {"|r", K::dropped, 0, ""},
        {"|0", K::written_back, 0, "|0"},
        {"|n", K::written_back, 0, "|N"},
        {"|", K::written_back, 0, "|"},
    };
    for (const CodeCase& c : cases) {
        const PipeCode code = read_pipe_code(c.text);
        EXPECT_EQ(code.kind, c.kind) << c.text;
        EXPECT_EQ(code.colour, c.colour) << c.text;
        EXPECT_EQ(code.written_text(), c.written) << c.text;
    }
    EXPECT_EQ(PipeCode::bytes_taken, 3U);
}

TEST(PipeWriter, Codes) {
    for (const PipeCase& c : pipe_cases) {
        TestMachine t;
        t.machine.runtime.text_attribute = 0x17;
        write_piped(t.machine, c.text);
        const std::string shown = c.shown;
        EXPECT_EQ(row_text(t.machine, 1), shown) << c.text;
        for (std::size_t i = 0; i < c.attributes.size() && i < shown.size(); ++i) {
            EXPECT_EQ(attribute_at(t.machine, static_cast<int>(i) + 1, 1), c.attributes[i]) << c.text << " at " << i;
        }
        EXPECT_EQ(t.machine.display.cursor_column, shown.size() + 1) << c.text;
        EXPECT_EQ(t.machine.runtime.text_attribute, 0x17) << c.text;
    }
}

TEST(PipeWriter, TextWithoutPipeLeavesTheAttributeAlone) {
    TestMachine t;
    t.machine.runtime.text_attribute = 0x2E;
    write_piped(t.machine, "hello");
    EXPECT_EQ(attribute_at(t.machine, 1, 1), 0x2E);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x2E);
}

TEST(PipeWriter, NewLineCodeGoesToColumnOneOfTheNextRow) {
    TestMachine t;
    goto_cell(t.machine, 30, 4);
    write_piped(t.machine, "ab|nlcd");
    EXPECT_EQ(row_text(t.machine, 4), std::string(29, ' ') + "ab");
    EXPECT_EQ(row_text(t.machine, 5), "cd");
}

TEST(PipeWriter, BackgroundThenNewLineInTheBottomRowScrollsInThatBackground) {
    TestMachine t;
    goto_cell(t.machine, 1, 25);
    write_piped(t.machine, "last|B3|NLnew");
    EXPECT_EQ(row_text(t.machine, 24), "last");
    EXPECT_EQ(row_text(t.machine, 25), "new");
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(attribute_at(t.machine, column, 25), 0x37);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x07);
}

// The random codes draw from a generator reseeded from the clock on every call with a '|'.
TEST(PipeWriter, RandomCodesDrawFromTheClockSeededGenerator) {
    TestMachine t;
    t.front_end.set_time_of_day({10, 30, 0, 0});
    t.machine.runtime.text_attribute = 0x07;
    write_piped(t.machine, "|RCa|RFb|RBc");

    // The generator seeded at 10:30:00.00 draws these; each differs from what it replaces.
    TestMachine expected;
    expected.front_end.set_time_of_day({10, 30, 0, 0});
    seed_random_from_clock(expected.machine);
    ASSERT_EQ(random_below(expected.machine, 255), 0xA9U);  // blinking light blue on green
    ASSERT_EQ(random_below(expected.machine, 15), 10U);     // light green
    ASSERT_EQ(random_below(expected.machine, 15), 14U);     // yellow: as a background, brown
    EXPECT_EQ(attribute_at(t.machine, 1, 1), 0xA9);
    EXPECT_EQ(attribute_at(t.machine, 2, 1), 0x2A);  // the foreground replaced, the blink bit cleared
    EXPECT_EQ(attribute_at(t.machine, 3, 1), 0x6A);  // the background replaced by three bits of 14
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x07);
}

TEST(PipeWriter, TwoCallsWithinOneClockReadingDrawTheSameColours) {
    TestMachine t;
    write_piped(t.machine, "|RCx");
    write_piped(t.machine, "|RCy");
    EXPECT_EQ(attribute_at(t.machine, 1, 1), attribute_at(t.machine, 2, 1));
}

TEST(PipeWriter, ReseedsOnEveryCallWithAPipeEvenWithoutARandomCode) {
    TestMachine t;
    t.machine.runtime.random_seed = 12345;
    write_piped(t.machine, "|14x");
    EXPECT_NE(t.machine.runtime.random_seed, 12345U);
    t.machine.runtime.random_seed = 12345;
    write_piped(t.machine, "x");
    EXPECT_EQ(t.machine.runtime.random_seed, 12345U);
}

TEST(PipeWriter, WriteLineEndsTheLine) {
    TestMachine t;
    goto_cell(t.machine, 7, 3);
    write_line(t.machine);
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 4);
}

}  // namespace
}  // namespace console
