#include "console/ascii.h"

#include <gtest/gtest.h>

namespace console {
namespace {

char byte(int value) { return static_cast<char>(value); }

TEST(Ascii, OnlyTheAsciiCapitalsAreLowered) {
    for (int value = 0; value < 256; ++value) {
        const int lowered = value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
        EXPECT_EQ(ascii_lower(byte(value)), byte(lowered)) << value;
    }
}

TEST(Ascii, TextsAreEqualButForTheCaseOfTheirLetters) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const bool same = a == b || ((a ^ b) == 0x20 && (a | 0x20) >= 'a' && (a | 0x20) <= 'z');
            ASSERT_EQ(ascii_iequal(std::string(1, byte(a)), std::string(1, byte(b))), same) << a << " " << b;
        }
    }
    EXPECT_TRUE(ascii_iequal("TrueColor", "truecolor"));
    EXPECT_TRUE(ascii_iequal("", ""));
    EXPECT_FALSE(ascii_iequal("ans", "ansi"));
    EXPECT_FALSE(ascii_iequal("ANSI", "ans"));
    EXPECT_EQ(ascii_lower("SCREEN.BIN \xC0\xC9"), "screen.bin \xC0\xC9");
    EXPECT_EQ(ascii_lower(""), "");
}

}  // namespace
}  // namespace console
