#include "console/blink_timing.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(BlinkTiming, TurnsEverySixteenRetraces) {
    const std::uint64_t first_turn = retrace_start_us(16);
    EXPECT_EQ(first_turn, 228'572U);
    EXPECT_TRUE(blink_visible_at(0));
    EXPECT_TRUE(blink_visible_at(first_turn - 1));
    EXPECT_FALSE(blink_visible_at(first_turn));
    EXPECT_TRUE(blink_visible_at(retrace_start_us(32)));
    EXPECT_EQ(next_blink_change_us(0), first_turn);
    EXPECT_EQ(next_blink_change_us(first_turn - 1), first_turn);
    EXPECT_EQ(next_blink_change_us(first_turn), retrace_start_us(32));
}

TEST(BlinkTiming, FramesGiveBothPhases) {
    EXPECT_EQ(frame_at(retrace_start_us(70)), 70U);
    EXPECT_EQ(frame_at(retrace_start_us(70) - 1), 69U);
    struct Case {
        std::uint64_t frame;
        bool blink_visible;
        bool cursor_shown;
    };
    const Case cases[] = {{0, true, true},   {7, true, true},    {8, true, false},   {15, true, false},
                          {16, false, true}, {24, false, false}, {31, false, false}, {32, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(blink_visible_in_frame(c.frame), c.blink_visible) << c.frame;
        EXPECT_EQ(cursor_shown_in_frame(c.frame), c.cursor_shown) << c.frame;
    }
}

}  // namespace
}  // namespace console
