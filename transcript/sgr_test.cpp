/*
 * Checks the decimal digits and colour parameters that go into SGR sequences, at the edges of
 * their ranges.
 */
#include "transcript/sgr.h"

#include <gtest/gtest.h>

#include <limits>

namespace transcript {
namespace {

TEST(Sgr, NumbersAreDecimalWithoutPadding) {
    const struct {
        unsigned value;
        const char* digits;
    } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {255, "255"}, {std::numeric_limits<unsigned>::max(), "4294967295"}};
    for (const auto& c : cases) {
        // Text already in the string shows that the number is appended and does not replace it.
        std::string out = "x";
        append_number(out, c.value);
        EXPECT_EQ(out, std::string("x") + c.digits);
    }
}

TEST(Sgr, AnsiColoursAsForegroundsAndBackgrounds) {
    const struct {
        // 7 and 8 sit on either side of the jump from 37 to 90.
        unsigned ansi, foreground, background;
    } cases[] = {{0, 30, 40}, {4, 34, 44}, {7, 37, 47}, {8, 90, 100}, {12, 94, 104}, {15, 97, 107}};
    for (const auto& c : cases) {
        EXPECT_EQ(ansi_colour_parameter(c.ansi, false), c.foreground) << c.ansi;
        EXPECT_EQ(ansi_colour_parameter(c.ansi, true), c.background) << c.ansi;
    }
}

}  // namespace
}  // namespace transcript
