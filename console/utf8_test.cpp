#include "console/utf8.h"

#include <gtest/gtest.h>

namespace console {
namespace {

using Status = Utf8Character::Status;

TEST(Utf8, DecodesACharacter) {
    const struct {
        std::string_view bytes;
        char32_t code_point;
        std::size_t length;
    } cases[] = {
        // The first and last character of each length; what follows a character is not taken.
        {"A", U'A', 1},
        {"\x7F", 0x7F, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xE2\x96\x91x", 0x2591, 3},
    };
    for (const auto& c : cases) {
        const Utf8Character decoded = decode_utf8(c.bytes);
        EXPECT_EQ(decoded.status, Status::valid) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.code_point, c.code_point) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, TellsIncompleteFromInvalid) {
    const struct {
        std::string_view bytes;
        Status status;
        std::size_t length;
    } cases[] = {
        // Overlong forms.
        {"\xC0\xAF", Status::invalid, 2},
        {"\xC1\xBF", Status::invalid, 2},
        {"\xE0\x9F\xBF", Status::invalid, 3},
        {"\xF0\x8F\xBF\xBF", Status::invalid, 4},
        // Surrogates, and past U+10FFFF.
        {"\xED\xA0\x80", Status::invalid, 3},
        {"\xED\xBF\xBF", Status::invalid, 3},
        {"\xF4\x90\x80\x80", Status::invalid, 4},
        {"\xF5\x80\x80\x80", Status::invalid, 4},
        // Cut short: incomplete at the end of the bytes, invalid where another byte follows.
        {"\xC3", Status::incomplete, 1},
        {"\xE2\x96", Status::incomplete, 2},
        {"\xF0\x9F\x98", Status::incomplete, 3},
        {"\xE2\x96"
         "a",
         Status::invalid, 2},
        {"\xC3\xC3\xA9", Status::invalid, 1},
        {"\xE0\x80", Status::invalid, 2},  // already overlong: nothing to wait for
        // Stray continuation bytes and bytes never in UTF-8 take the continuations after them.
        {"\x80", Status::invalid, 1},
        {"\xBF\x80\x80\x80\x80", Status::invalid, 4},
        {"\xFF", Status::invalid, 1},
        {"\xFE\x80"
         "a",
         Status::invalid, 2},
    };
    for (const auto& c : cases) {
        const Utf8Character decoded = decode_utf8(c.bytes);
        EXPECT_EQ(decoded.status, c.status) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, Encodes) {
    const struct {
        char32_t code_point;
        std::string_view bytes;
    } cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2500, "\xE2\x94\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        append_utf8(out, c.code_point);
        EXPECT_EQ(out, "x" + std::string(c.bytes)) << static_cast<unsigned>(c.code_point);
    }
}

// Every code point below U+10000, and every 41st above it, which ends on U+10FFFF.
TEST(Utf8, CodePointsButTheSurrogatesDecodeBack) {
    std::string bytes;
    for (char32_t code_point = 0; code_point <= 0x10FFFF; code_point += code_point < 0x10000 ? 1 : 41) {
        bytes.clear();
        append_utf8(bytes, code_point);
        const Utf8Character decoded = decode_utf8(bytes);
        const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
        const bool back = surrogate ? decoded.status == Status::invalid
                                    : decoded.status == Status::valid && decoded.code_point == code_point;
        if (!back || decoded.length != bytes.size()) {
            FAIL() << "U+" << std::hex << static_cast<unsigned>(code_point);
        }
    }
}

}  // namespace
}  // namespace console
