#include "terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string_view>

#include "console/keyboard.h"

#include "headless/headless_front_end.h"

namespace terminal {
namespace {

struct TerminalInputTest : ::testing::Test {
    void arrive(std::string_view bytes, std::uint64_t at_us) {
        input.add(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), at_us);
    }
    std::vector<console::KeyStroke> keys() const {
        return {machine.keyboard.buffer.begin(), machine.keyboard.buffer.end()};
    }

    headless::HeadlessFrontEnd front_end;
    Machine machine{front_end};
    TerminalInput input;
};

TEST_F(TerminalInputTest, CompleteKeysArriveAtOnce) {
    arrive("a\x1b[A", 1000);
    input.deliver(machine, 1000);
    EXPECT_EQ(keys(), (std::vector<console::KeyStroke>{{'a', 30}, {0, 72}}));
    EXPECT_EQ(input.prefix_deadline_us(), console::forever_us);
}

TEST_F(TerminalInputTest, LoneEscapeCountsOnceNothingFollowsInTime) {
    // Long enough for a sequence's bytes to arrive together, short enough not to be felt.
    EXPECT_GE(lone_escape_wait_us, 25'000U);
    EXPECT_LE(lone_escape_wait_us, 50'000U);
    arrive("\x1b", 1000);
    input.deliver(machine, 1000);
    EXPECT_EQ(input.prefix_deadline_us(), 1000 + lone_escape_wait_us);
    input.deliver(machine, 1000 + lone_escape_wait_us - 1);
    EXPECT_TRUE(keys().empty());
    input.deliver(machine, 1000 + lone_escape_wait_us);
    EXPECT_EQ(keys(), (std::vector<console::KeyStroke>{{27, 1}}));
    EXPECT_EQ(input.prefix_deadline_us(), console::forever_us);
}

TEST_F(TerminalInputTest, EscapeJoinedInTimeByTheRestIsOneKey) {
    arrive("\x1b", 1000);
    input.deliver(machine, 1000);
    arrive("OP", 1000 + lone_escape_wait_us - 1);
    input.deliver(machine, 1000 + lone_escape_wait_us + 5);
    EXPECT_EQ(keys(), (std::vector<console::KeyStroke>{{0, 59}}));
}

TEST_F(TerminalInputTest, ControlCIsTheBreakKey) {
    arrive("\x03", 0);
    input.deliver(machine, 0);
    EXPECT_TRUE(machine.keyboard.break_pressed);
    EXPECT_TRUE(keys().empty());
}

TEST_F(TerminalInputTest, DroppedKeysLeaveOnlyTheBreakKeyAndNothingWaiting) {
    arrive("a\x1b[B\x03\x1b", 1000);
    input.deliver(machine, 1000, TerminalInput::Keys::dropped);
    EXPECT_TRUE(keys().empty());
    EXPECT_TRUE(machine.keyboard.break_pressed);
    EXPECT_EQ(input.prefix_deadline_us(), console::forever_us) << "the Esc would arrive later";
}

}  // namespace
}  // namespace terminal
