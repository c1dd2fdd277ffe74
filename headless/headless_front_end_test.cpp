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
