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

}  // namespace
}  // namespace console
