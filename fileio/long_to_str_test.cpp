#include "fileio/long_to_str.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace fileio {
namespace {

TEST(LongToStr, WritesDecimalWithSignAndNoPadding) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {-1, "-1"},
        {-160, "-160"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(long_to_str(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace fileio
