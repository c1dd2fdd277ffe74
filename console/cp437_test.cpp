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
    EXPECT_EQ(cp437_utf8(0x82), "\xC3\xA9");      // é
    EXPECT_EQ(cp437_utf8(0xC4), "\xE2\x94\x80");  // ─
}

TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
    for (int code = 0; code < 256; ++code) {
        // 00h and FFh show as the space and come back as it.
        const int expected = code == 0x00 || code == 0xFF ? 0x20 : code;
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode[code]), expected) << code;
    }
}

TEST(Cp437, CharactersWithoutAGlyphHaveNoCode) {
    for (const char32_t code_point : {0x00U, 0x09U, 0x0DU, 0x1FU, 0x7FU, 0xA0U, 0x20ACU, 0x1F600U}) {
        EXPECT_EQ(unicode_to_cp437(code_point), std::nullopt) << static_cast<unsigned>(code_point);
    }
}

}  // namespace
}  // namespace console
