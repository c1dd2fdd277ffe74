#include "console/timing.h"

#include <gtest/gtest.h>

#include "testing/break_ending.h"
#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::TestMachine;

TEST(Timing, RetraceStartsAreStrictlyIncreasing) {
    for (std::uint64_t tick = 0; tick < 1000; ++tick) {
        ASSERT_LT(retrace_start_us(tick), retrace_start_us(tick + 1));
    }
    EXPECT_EQ(retrace_start_us(70), 1'000'000U);
}

TEST(Timing, WaitRetraceReturnsAtTheStartOfTheNextRetrace) {
    TestMachine t;
    wait_retrace(t.machine);
    EXPECT_EQ(t.front_end.now_us(), retrace_start_us(1));
    // Called at the very start of a retrace, it waits that one out.
    wait_retrace(t.machine);
    EXPECT_EQ(t.front_end.now_us(), retrace_start_us(2));
    t.front_end.advance_clock_us(1000);
    wait_retrace(t.machine);
    EXPECT_EQ(t.front_end.now_us(), retrace_start_us(3));
}

TEST(Timing, SeventyRetracesTakeOneSecond) {
    TestMachine t;
    for (int frame = 0; frame < 70; ++frame) wait_retrace(t.machine);
    EXPECT_EQ(t.front_end.now_us(), 1'000'000U);
}

TEST(Timing, WaitMilliseconds) {
    TestMachine t;
    wait_ms(t.machine, 0);
    EXPECT_EQ(t.front_end.now_us(), 0U);
    wait_ms(t.machine, 65535);
    EXPECT_EQ(t.front_end.now_us(), 65'535'000U);
}

TEST(Timing, WaitsShowTheScreenFirst) {
    TestMachine t;
    t.machine.display.text_page[2] = 'W';
    wait_ms(t.machine, 10);
    ASSERT_EQ(t.front_end.frames().size(), 1U);
    EXPECT_EQ(t.front_end.frames()[0].display.text_page[2], 'W');
    EXPECT_EQ(t.front_end.frames()[0].time_us, 0U);
}

TEST(Timing, KeysPressedDuringAWaitAreBuffered) {
    TestMachine t;
    t.front_end.type({'k', 37}, 3000);
    wait_ms(t.machine, 10);
    EXPECT_EQ(t.front_end.now_us(), 10'000U);
    ASSERT_EQ(t.machine.keyboard.buffer.size(), 1U);
    EXPECT_EQ(t.machine.keyboard.buffer.front().character, 'k');
}

TEST(Timing, TheBreakKeyEndsAWaitAtOnce) {
    struct Case {
        const char* wait;
        void (*run)(Machine&);
        std::uint64_t break_at_us;
    };
    const Case cases[] = {
        {"a long millisecond wait", [](Machine& machine) { wait_ms(machine, 65535); }, 1'234'567},
        {"a retrace wait", [](Machine& machine) { wait_retrace(machine); }, 5'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        TestMachine t;
        testing_support::expect_break_ends_within_a_frame(t, c.break_at_us, [&] { c.run(t.machine); });
    }
}

}  // namespace
}  // namespace console
