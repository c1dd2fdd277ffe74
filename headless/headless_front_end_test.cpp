#include "headless/headless_front_end.h"

#include <gtest/gtest.h>

#include "console/console_writer.h"
#include "testing/test_machine.h"

namespace headless {
namespace {

using testing_support::TestMachine;

TEST(HeadlessFrontEnd, RecordsAFrameOnlyWhenSomethingChanged) {
    TestMachine t;
    t.front_end.present(t.machine.display);
    t.front_end.present(t.machine.display);
    EXPECT_EQ(t.front_end.frames().size(), 1U);
    t.machine.display.dac[0] = 5;
    t.front_end.present(t.machine.display);
    EXPECT_EQ(t.front_end.frames().size(), 2U);
    console_write(t.machine, " ");  // same cell content, but a write all the same
    t.front_end.present(t.machine.display);
    EXPECT_EQ(t.front_end.frames().size(), 3U);
}

TEST(HeadlessFrontEnd, ALastFrameOnlyRecordingKeepsTheLatestFrameAndTheStopLineAlone) {
    HeadlessFrontEnd front_end(HeadlessFrontEnd::last_frame_only);
    console::Machine machine{front_end};
    for (std::uint8_t level = 1; level <= 200; ++level) {
        machine.display.dac[0] = level;
        console_write(machine, "menu label ");
        front_end.advance_clock_us(10);
        front_end.present(machine.display);
        front_end.present(machine.display);
    }
    ASSERT_EQ(front_end.frames().size(), 1U);
    EXPECT_EQ(front_end.frames().back().display, machine.display);
    EXPECT_EQ(front_end.frames().back().time_us, 2000U);
    EXPECT_TRUE(front_end.console_text().empty());
    console::begin_stop_message(machine);
    console_write(machine, "stop");
    EXPECT_EQ(front_end.stop_line().size(), 4U);
}

TEST(HeadlessFrontEnd, TimedKeysArriveInScriptOrderWhenTheClockReachesThem) {
    TestMachine t;
    t.front_end.type({'a', 30}, 1000);
    t.front_end.type({'b', 48});  // after 'a', so not before it
    t.front_end.wait_until(t.machine, 500, false);
    EXPECT_TRUE(t.machine.keyboard.buffer.empty());
    EXPECT_EQ(t.front_end.now_us(), 500U);
    t.front_end.wait_until(t.machine, 2000, true);
    EXPECT_EQ(t.front_end.now_us(), 1000U);
    ASSERT_EQ(t.machine.keyboard.buffer.size(), 2U);
    EXPECT_EQ(t.machine.keyboard.buffer[1].character, 'b');
}

TEST(HeadlessFrontEnd, AFullBufferHoldsBackTheRestOfTheScriptInsteadOfLosingIt) {
    TestMachine t;
    for (int n = 0; n < 20; ++n) t.front_end.type({static_cast<std::uint8_t>('a' + n), 0});
    t.front_end.press_break();
    t.front_end.wait_until(t.machine, console::forever_us, true);
    EXPECT_EQ(t.machine.keyboard.buffer.size(), console::keyboard_buffer_capacity);
    EXPECT_EQ(t.front_end.pending_keys(), 6U);
    // A wait that no key ends must not spin on the held keys: it runs to its deadline.
    t.front_end.wait_until(t.machine, 700, false);
    EXPECT_EQ(t.front_end.now_us(), 700U);
    EXPECT_FALSE(t.machine.keyboard.break_pressed);

    std::string read;
    while (!t.machine.keyboard.buffer.empty()) {
        read.push_back(static_cast<char>(t.machine.keyboard.buffer.front().character));
        t.machine.keyboard.buffer.pop_front();
        t.front_end.wait_until(t.machine, console::forever_us, true);
    }
    EXPECT_TRUE(t.machine.keyboard.break_pressed);  // in script order, after the last key
    EXPECT_EQ(read, "abcdefghijklmnopqrst");
}

TEST(HeadlessFrontEnd, HandsEachFrameOnAsItIsMadeWhileKeepingOne) {
    std::vector<std::uint64_t> seen;
    HeadlessFrontEnd::Recording recording = HeadlessFrontEnd::last_frame_only;
    recording.on_frame = [&](const HeadlessFrontEnd::Frame& frame) { seen.push_back(frame.time_us); };
    HeadlessFrontEnd front_end(recording);
    console::Machine machine{front_end};
    for (std::uint8_t level = 1; level <= 3; ++level) {
        machine.display.dac[0] = level;
        front_end.advance_clock_us(10);
        front_end.present(machine.display);
        front_end.present(machine.display);
    }
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{10, 20, 30}));
    EXPECT_EQ(front_end.frames().size(), 1U);
}

// Ways a program waits once the script is used up, and where the recording's limits end them:
// the script's last key is taken at 1 ms, the program first asks for another at 1.5 ms.
TEST(HeadlessFrontEnd, TheRecordingsLimitsEndARunThatWaitsForKeysOrNeverDoes) {
    enum class Asks { for_ever, by_polling, never };
    struct Case {
        Asks asks;
        std::optional<std::uint64_t> key_wanted_end_us;
        std::uint64_t end_us;
        std::uint64_t ends_at_us;
    };
    const Case cases[] = {
        {Asks::for_ever, 2'000, console::forever_us, 3'500},
        {Asks::by_polling, 2'000, console::forever_us, 3'500},
        {Asks::for_ever, 2'000, 3'000, 3'000},
        {Asks::never, 2'000, 7'777, 7'777},
        {Asks::for_ever, std::nullopt, console::forever_us, 1'500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ends_at_us);
        HeadlessFrontEnd front_end({.key_wanted_end_us = c.key_wanted_end_us, .end_us = c.end_us});
        console::Machine machine{front_end};
        front_end.type({'a', 30}, 1'000);
        if (c.asks == Asks::never) front_end.type({'b', 48}, 8'000);  // past the end: never pressed
        front_end.wait_until(machine, 1'500, false);
        machine.keyboard.buffer.clear();
        EXPECT_THROW(
            for (;;) {
                if (c.asks == Asks::for_ever) front_end.wait_until(machine, console::forever_us, true);
                if (c.asks == Asks::by_polling) front_end.wait_until(machine, front_end.now_us(), true);
                front_end.wait_until(machine, front_end.now_us() + 1'000, false);
            },
            ScriptEnded);
        EXPECT_EQ(front_end.now_us(), c.ends_at_us);
        EXPECT_TRUE(machine.keyboard.buffer.empty());
    }
}

TEST(HeadlessFrontEnd, TimeOfDayRunsWithTheClock) {
    TestMachine t;
    t.front_end.set_time_of_day({23, 59, 59, 99});
    t.front_end.advance_clock_us(10'000);
    const TimeOfDay time = t.front_end.time_of_day();
    EXPECT_EQ(time.hours, 0);
    EXPECT_EQ(time.minutes, 0);
    EXPECT_EQ(time.seconds, 0);
    EXPECT_EQ(time.hundredths, 0);
}

TEST(HeadlessFrontEnd, CollectsConsoleTextAndStandardOutput) {
    TestMachine t;
    console_write(t.machine, "hi");
    t.front_end.standard_output() += "out\r\n";
    t.front_end.finish(t.machine.display, 3);
    EXPECT_EQ(t.front_end.console_characters(), "hi");
    EXPECT_EQ(t.front_end.standard_output(), "out\r\n");
    EXPECT_TRUE(t.front_end.finished());
    EXPECT_EQ(t.front_end.exit_status(), 3);
}

}  // namespace
}  // namespace headless
