#include "posix/result.h"

#include <gtest/gtest.h>

#include <vector>

namespace posix {
namespace {

Result<std::vector<int>> numbers(bool fail) {
    if (fail) return Problem{"cannot count"};
    return std::vector<int>{1, 2};
}

Result<void> step(bool fail) {
    if (fail) return Problem{"cannot step"};
    return {};
}

TEST(Result, HoldsTheValueOrTheProblem) {
    const Result<std::vector<int>> counted = numbers(false);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted.value(), (std::vector<int>{1, 2}));
    EXPECT_EQ(counted.problem(), "");
    const Result<std::vector<int>> failed = numbers(true);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.problem(), "cannot count");
    EXPECT_EQ(numbers(false).value().size(), 2U);

    EXPECT_TRUE(step(false).ok());
    EXPECT_EQ(step(false).problem(), "");
    EXPECT_FALSE(step(true));
    EXPECT_EQ(step(true).problem(), "cannot step");
}

}  // namespace
}  // namespace posix
