#include "terminal/terminal_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace terminal {
namespace {

constexpr std::string_view da1_xterm = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// All 16 entries in xterm's form (four digits, ST), the mode not known, then DA1.
std::string xterm_answers() {
    std::string out;
    for (int index = 0; index < 16; ++index) {
        out += "\x1b]4;" + std::to_string(index) + ";rgb:" + (index == 1 ? "cdcd" : "0000") + "/0000/ffff\x1b\\";
    }
    return out + "\x1b[?2026;0$y" + std::string(da1_xterm);
}

TEST(TerminalQuery, AsksForSixteenEntriesTheModeAndTheDeviceAttributesLast) {
    const std::string query = terminal_query();
    EXPECT_TRUE(query.starts_with("\x1b]4;0;?\x1b\\\x1b]4;1;?\x1b\\\x1b]4;2;?\x1b\\")) << query;
    EXPECT_TRUE(query.ends_with("\x1b]4;15;?\x1b\\\x1b[?2026$p\x1b[c")) << query;
    EXPECT_EQ(query.size(), 10 * 9 + 6 * 10 + 9 + 3);
}

TEST(TerminalQuery, AWholeAnswerGivesEveryEntryAndNothingAsInput) {
    const TerminalAnswers answers = parse_answers(xterm_answers());
    EXPECT_TRUE(answers.complete);
    EXPECT_TRUE(answers.palette_reported());
    EXPECT_EQ(answers.palette[1], (ReportedColour{0xCDCD, 0, 0xFFFF}));
    EXPECT_EQ(answers.palette[15], (ReportedColour{0, 0, 0xFFFF}));
    EXPECT_FALSE(answers.synchronized_output);
    EXPECT_EQ(answers.other_input, "");
}

TEST(TerminalQuery, EntryAnswersInTheFormsTerminalsSend) {
    struct Case {
        const char* terminal;
        std::string_view answer;
        std::size_t index;
        ReportedColour colour;
    };
    const Case cases[] = {
        {"xterm, VTE, tmux 3.4", "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\", 1, {0xCDCD, 0, 0}},
        {"the same ended by BEL", "\x1b]4;12;rgb:5c5c/5c5c/ffff\a", 12, {0x5C5C, 0x5C5C, 0xFFFF}},
        {"kitty, foot: two digits", "\x1b]4;3;rgb:cc/04/03\x1b\\", 3, {0xCCCC, 0x0404, 0x0303}},
        {"one digit", "\x1b]4;7;rgb:f/8/0\x1b\\", 7, {0xFFFF, 0x8888, 0}},
        {"three digits", "\x1b]4;0;rgb:fff/800/000\x1b\\", 0, {0xFFFF, 0x8008, 0}},
        {"capitals", "\x1b]4;15;rgb:FFFF/FfFf/00AA\x1b\\", 15, {0xFFFF, 0xFFFF, 0x00AA}},
    };
    for (const Case& test : cases) {
        const TerminalAnswers answers = parse_answers(std::string(test.answer) + "\x1b[?62;c");
        EXPECT_EQ(answers.palette[test.index], test.colour) << test.terminal;
        EXPECT_TRUE(answers.complete) << test.terminal;
        EXPECT_FALSE(answers.palette_reported()) << test.terminal;
        EXPECT_EQ(answers.other_input, "") << test.terminal;
    }
}

TEST(TerminalQuery, AnswersThatSayNothingUsableAreTakenOutAndIgnored) {
    const std::string_view useless[] = {
        "\x1b]4;rgb:1111/2222/3333\x1b\\",  // tmux 3.3: no index
        "\x1b]4;16;rgb:ff/ff/ff\x1b\\",     // not asked
        "\x1b]4;1;rgb:12/34\x1b\\",
        "\x1b]4;1;rgb:12345/0/0\x1b\\",
        "\x1b]4;1;rgb:zz/00/00\x1b\\",
        "\x1b]4;1;rgb:00/00/00/00\x1b\\",
        "\x1b]4;1;#ff0000\x1b\\",
        "\x1b]4;;rgb:00/00/00\x1b\\",
        "\x1b]10;rgb:ffff/ffff/ffff\x1b\\",
        "\x1b[?2027;1$y",
        "\x1b[?1;2;3R",
    };
    for (const std::string_view answer : useless) {
        const TerminalAnswers answers = parse_answers(std::string(answer) + "\x1b[?6c");
        EXPECT_TRUE(std::ranges::none_of(answers.palette, [](const auto& entry) { return entry.has_value(); }))
            << answer;
        EXPECT_FALSE(answers.synchronized_output) << answer;
        EXPECT_TRUE(answers.complete) << answer;
        EXPECT_EQ(answers.other_input, "") << answer;
    }
}

TEST(TerminalQuery, SynchronizedOutputOnlyWhereTheModeIsReportedKnown) {
    const std::pair<std::string_view, bool> cases[] = {
        {"\x1b[?2026;0$y", false}, {"\x1b[?2026;1$y", true}, {"\x1b[?2026;2$y", true}, {"\x1b[?2026;3$y", false},
        {"\x1b[?2026;4$y", false}, {"\x1b[?2026;2y", false}, {"\x1b[2026;2$y", false},
    };
    for (const auto& [answer, supported] : cases) {
        EXPECT_EQ(parse_answers(std::string(answer) + "\x1b[?1;2c").synchronized_output, supported) << answer;
    }
}

TEST(TerminalQuery, TheDeviceAttributesAloneSayTheTerminalKnowsNeither) {
    for (const std::string_view da1 : {da1_xterm, std::string_view("\x1b[?1;2c"), std::string_view("\x1b[?6c")}) {
        const TerminalAnswers answers = parse_answers(da1);
        EXPECT_TRUE(answers.complete) << da1;
        EXPECT_FALSE(answers.palette_reported()) << da1;
        EXPECT_FALSE(answers.synchronized_output) << da1;
        EXPECT_EQ(answers.other_input, "") << da1;
    }
}

TEST(TerminalQuery, KeysAroundTheAnswersAreInputAndEverythingAfterTheEndIs) {
    const std::string bytes = "a\x1b[A\x1b" + xterm_answers() + "q\x1b]4;1;rgb:00/00/00\x1b\\\x1b[?1;2c";
    const TerminalAnswers answers = parse_answers(bytes);
    EXPECT_TRUE(answers.palette_reported());
    EXPECT_EQ(answers.palette[1], (ReportedColour{0xCDCD, 0, 0xFFFF})) << "after the end nothing is an answer";
    EXPECT_EQ(answers.other_input, "a\x1b[A\x1bq\x1b]4;1;rgb:00/00/00\x1b\\\x1b[?1;2c");
}

// However the wait cuts them short, the answers never reach the keys; only an ESC or ESC [ at
// the very end, which may as well begin a key, is handed on.
TEST(TerminalQuery, AnswersCutShortAreDroppedAtEveryLength) {
    const std::string answers = xterm_answers();
    for (std::size_t length = 0; length < answers.size(); ++length) {
        const std::string_view cut = std::string_view(answers).substr(0, length);
        const TerminalAnswers partial = parse_answers(cut);
        std::string_view key_prefix;
        if (cut.ends_with('\x1b') && answers[length] != '\\') key_prefix = "\x1b";
        if (cut.ends_with("\x1b[")) key_prefix = "\x1b[";
        EXPECT_EQ(partial.other_input, key_prefix) << "cut after " << length;
        EXPECT_FALSE(partial.complete) << "cut after " << length;
    }
}

TEST(TerminalQuery, GarbageIsInputAndKeySequencesCutShortStayInput) {
    const TerminalAnswers garbage = parse_answers("\x01\xff\x1b\x1bx\x1b[1;5");
    EXPECT_EQ(garbage.other_input, "\x01\xff\x1b\x1bx\x1b[1;5");
    EXPECT_FALSE(garbage.complete);
    // A report broken by a byte that belongs to no sequence is dropped up to that byte.
    EXPECT_EQ(parse_answers("\x1b[?20\x01z").other_input, "\x01z");
    // An OSC that another ESC cuts short is over there.
    const TerminalAnswers cut = parse_answers("\x1b]4;2;rgb:00/\x1b[?6c");
    EXPECT_TRUE(cut.complete);
    EXPECT_FALSE(cut.palette[2].has_value());
    EXPECT_EQ(cut.other_input, "");
}

}  // namespace
}  // namespace terminal
