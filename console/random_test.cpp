#include "console/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::TestMachine;

std::vector<std::uint32_t> draws(Machine& machine, int count, std::uint32_t n) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random_below(machine, n));
    return values;
}

TEST(Random, SameClockReadingGivesTheSameSequence) {
    TestMachine t;
    t.front_end.set_time_of_day({9, 41, 7, 33});
    seed_random_from_clock(t.machine);
    const auto first = draws(t.machine, 20, 255);
    t.front_end.advance_clock_us(9'000);  // still within the same hundredth
    seed_random_from_clock(t.machine);
    EXPECT_EQ(draws(t.machine, 20, 255), first);
    t.front_end.advance_clock_us(1'000);  // the next hundredth
    seed_random_from_clock(t.machine);
    EXPECT_NE(draws(t.machine, 20, 255), first);
}

TEST(Random, DrawsStayBelowTheLimitAndCoverIt) {
    TestMachine t;
    seed_random_from_clock(t.machine);
    std::set<std::uint32_t> seen;
    for (std::uint32_t value : draws(t.machine, 2000, 15)) {
        ASSERT_LT(value, 15U);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 15U);
    EXPECT_EQ(random_below(t.machine, 0), 0U);
    EXPECT_EQ(random_below(t.machine, 1), 0U);
}

}  // namespace
}  // namespace console
