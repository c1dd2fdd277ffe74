#include "posix/escaped_text.h"

#include <gtest/gtest.h>

namespace posix {
namespace {

// Whether a terminal could take a byte of two bytes' escape as a control: C0 or DEL, or C1 as a
// byte that ends no two-byte character above U+009F, nor is the middle of a bracket (E2 9F A8/A9).
bool holds_control(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const auto before = i == 0 ? 0 : static_cast<std::uint8_t>(text[i - 1]);
        const std::string_view after = text.substr(i + 1, 1);
        const bool bracket = before == 0xE2 && byte == 0x9F && (after == "\xA8" || after == "\xA9");
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte >= 0x80 && byte <= 0x9F && !(before >= 0xC3 && before <= 0xDF) && !bracket) return true;
    }
    return false;
}

TEST(EscapedForMessage, WritesEveryControlAsItsCode) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
    };
    const Case cases[] = {
        {"deck.toml", "deck.toml"},
        {"zz\x1B[5m", "zz⟨1B⟩[5m"},
        {"\x1B]0;TITLE\x07.ans", "⟨1B⟩]0;TITLE⟨07⟩.ans"},
        {"a\tb\nc\rd", "a⟨09⟩b⟨0A⟩c⟨0D⟩d"},
        {std::string_view("\0\x1F\x7F", 3), "⟨00⟩⟨1F⟩⟨7F⟩"},
        // C1 as raw bytes, and as U+0080 and U+009F in UTF-8.
        {"\x9B"
         "31m \x80",
         "⟨9B⟩31m ⟨80⟩"},
        {"\xC2\x9B"
         "31m\xC2\x80\xC2\x9F",
         "⟨C2⟩⟨9B⟩31m⟨C2⟩⟨80⟩⟨C2⟩⟨9F⟩"},
        // UTF-8 whose continuation bytes fall in 80h-9Fh is text: "ś", "€", "😀", NBSP.
        {"\xC5\x9B \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0", "\xC5\x9B \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0"},
        // Not UTF-8: an overlong form, a cut-off sequence and stray bytes; only 80h-9Fh act.
        {"\xE0\x82\x9B", "\xE0⟨82⟩⟨9B⟩"},
        {"\xE2\x82", "\xE2⟨82⟩"},
        {"\xFF\xC0\xA0", "\xFF\xC0\xA0"},
        // Escaped text is left as it is.
        {"⟨1B⟩ ⟨C2⟩⟨9B⟩", "⟨1B⟩ ⟨C2⟩⟨9B⟩"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escaped_for_message(c.text), c.escaped) << c.escaped;
        EXPECT_EQ(escaped_for_message(c.escaped), c.escaped);
    }
}

TEST(EscapedForMessage, LeavesNoControlInAnyByte) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const char pair[] = {static_cast<char>(first), static_cast<char>(second)};
            const std::string escaped = escaped_for_message(std::string_view(pair, 2));
            ASSERT_FALSE(holds_control(escaped)) << first << " " << second;
        }
    }
}

}  // namespace
}  // namespace posix
