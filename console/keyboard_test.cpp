#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "testing/break_ending.h"
#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::row_text;
using testing_support::TestMachine;

TEST(Keyboard, ExtendedKeyGivesZeroThenItsScanCode) {
    TestMachine t;
    t.front_end.type(keys::down);
    t.front_end.type({'x', 45});
    EXPECT_EQ(read_key(t.machine), 0);
    EXPECT_TRUE(key_waiting(t.machine));
    EXPECT_EQ(read_key(t.machine), scan::down);
    EXPECT_EQ(read_key(t.machine), 'x');
    EXPECT_FALSE(key_waiting(t.machine));
}

TEST(Keyboard, KeyWaitingTakesNothingAway) {
    TestMachine t;
    EXPECT_FALSE(key_waiting(t.machine));
    t.front_end.type({'q', 16});
    EXPECT_TRUE(key_waiting(t.machine));
    EXPECT_TRUE(key_waiting(t.machine));
    EXPECT_EQ(read_key(t.machine), 'q');
}

TEST(Keyboard, ReadKeyWaitsForAKeyThatArrivesLater) {
    TestMachine t;
    t.front_end.type(keys::enter, 250'000);
    EXPECT_FALSE(key_waiting(t.machine));
    EXPECT_EQ(read_key(t.machine), 13);
    EXPECT_EQ(t.front_end.now_us(), 250'000U);
}

TEST(Keyboard, ReadKeyShowsTheScreenBeforeWaiting) {
    TestMachine t;
    t.machine.display.text_page[0] = 'Z';
    t.front_end.type(keys::escape, 1000);
    read_key(t.machine);
    ASSERT_FALSE(t.front_end.frames().empty());
    EXPECT_EQ(t.front_end.frames().back().display.text_page[0], 'Z');
    EXPECT_EQ(t.front_end.frames().back().time_us, 0U);
}

TEST(Keyboard, BufferHoldsFifteenKeystrokes) {
    TestMachine t;
    for (int n = 0; n < 20; ++n) push_key(t.machine, {static_cast<std::uint8_t>('a' + n), 0});
    EXPECT_EQ(t.machine.keyboard.buffer.size(), 15U);
    EXPECT_EQ(t.machine.keyboard.buffer.back().character, 'a' + 14);
}

TEST(Keyboard, BreakEmptiesTheBufferWritesCaretCAndEndsWith255) {
    TestMachine t;
    t.front_end.type({'a', 30});
    t.front_end.press_break(1000);
    t.front_end.type({'b', 48}, 1000);
    EXPECT_EQ(read_key(t.machine), 'a');
    try {
        read_key(t.machine);
        FAIL() << "the break key must end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 255);
    }
    EXPECT_EQ(row_text(t.machine, 1), "^C");
    EXPECT_EQ(t.machine.display.cursor_row, 2);
    EXPECT_TRUE(t.machine.keyboard.buffer.empty());
}

TEST(Keyboard, BreakWhileWaitingEndsTheProgram) {
    TestMachine t;
    t.front_end.press_break(5'000'000);
    EXPECT_THROW(read_key(t.machine), ProgramEnd);
    EXPECT_EQ(t.front_end.now_us(), 5'000'000U);
}

TEST(Keyboard, KeyWaitingAfterTheBreakEndsTheProgram) {
    TestMachine t;
    testing_support::expect_break_ends_within_a_frame(t, 0, [&] { key_waiting(t.machine); });
}

TEST(Keyboard, AnEmptyScriptEndsTheTestInsteadOfHanging) {
    TestMachine t;
    EXPECT_THROW(read_key(t.machine), headless::ScriptEnded);
}

TEST(Keyboard, KeysByName) {
    struct Case {
        const char* name;
        std::optional<KeyStroke> key;
    };
    const Case cases[] = {
        {"Up", keys::up},          {"Down", keys::down},     {"Left", keys::left},       {"Right", keys::right},
        {"Home", keys::home},      {"End", keys::end},       {"PgUp", keys::page_up},    {"PgDn", keys::page_down},
        {"Enter", keys::enter},    {"Esc", keys::escape},    {"F1", keys::f1},           {"Space", keys::space},
        {"pgdn", keys::page_down}, {"ESC", keys::escape},    {"B", KeyStroke{'B', 48}},  {"b", KeyStroke{'b', 48}},
        {"t", KeyStroke{'t', 20}}, {"1", KeyStroke{'1', 2}}, {"~", KeyStroke{'~', 41}},  {"", std::nullopt},
        {"Bee", std::nullopt},     {"\x7f", std::nullopt},   {"PageDown", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(key_named(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace console
