#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace console {
namespace {

TEST(Cp437, BlanksAndAscii) {
    EXPECT_EQ(cp437_to_unicode[0x00], U' ');
    EXPECT_EQ(cp437_to_unicode[0xFF], U' ');
    for (int code = 0x20; code < 0x7F; ++code) EXPECT_EQ(cp437_to_unicode[code], static_cast<char32_t>(code));
}

TEST(Cp437, ControlCodesShowTheirGlyphs) {
    EXPECT_EQ(cp437_to_unicode[0x01], U'\u263A');  // smiling face
    EXPECT_EQ(cp437_to_unicode[0x03], U'\u2665');  // heart
    EXPECT_EQ(cp437_to_unicode[0x0D], U'\u266A');  // note
    EXPECT_EQ(cp437_to_unicode[0x1A], U'\u2192');  // arrow right
    EXPECT_EQ(cp437_to_unicode[0x1F], U'\u25BC');
    EXPECT_EQ(cp437_to_unicode[0x7F], U'\u2302');  // house
    for (int code = 0x01; code < 0x20; ++code) EXPECT_GE(cp437_to_unicode[code], 0xA0U) << code;
}

TEST(Cp437, UpperHalf) {
    EXPECT_EQ(cp437_to_unicode[0x80], U'\u00C7');
    EXPECT_EQ(cp437_to_unicode[0xB0], U'\u2591');
    EXPECT_EQ(cp437_to_unicode[0xC9], U'\u2554');
    EXPECT_EQ(cp437_to_unicode[0xDB], U'\u2588');
    EXPECT_EQ(cp437_to_unicode[0xE1], U'\u00DF');
    EXPECT_EQ(cp437_to_unicode[0xFE], U'\u25A0');
}

TEST(Cp437, EveryGlyphButTheBlanksIsDistinctAndPrintable) {
    std::set<char32_t> seen;
    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = cp437_to_unicode[code];
        EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && (glyph < 0x80 || glyph >= 0xA0)) << code;
        if (code != 0x00 && code != 0xFF) {
            EXPECT_TRUE(seen.insert(glyph).second) << code;
        }
    }
    EXPECT_EQ(seen.size(), 254U);
}

TEST(Cp437, Utf8Encoding) {
    EXPECT_EQ(cp437_utf8('A'), "A");
    EXPECT_EQ(cp437_utf8(0x82), "\xC3\xA9");          // é
    EXPECT_EQ(cp437_utf8(0xC4), "\xE2\x94\x80");      // ─
    std::string four;
    append_utf8(four, U'\U0001F600');
    EXPECT_EQ(four, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace console
