/*
 * Checks the exact escape sequences that attributed text turns into: where colours change, where
 * they are reset, and how bit 7 is shown under either setting.
 */
#include "transcript/console_text_stream.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace transcript {
namespace {

std::vector<ConsoleByte> text(std::string_view characters, std::uint8_t attribute) {
    std::vector<ConsoleByte> bytes;
    for (const char c : characters) bytes.push_back({static_cast<std::uint8_t>(c), attribute});
    return bytes;
}

// Joins runs of different attributes into one text, so a line can change colour midway.
std::vector<ConsoleByte> operator+(std::vector<ConsoleByte> a, const std::vector<ConsoleByte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ConsoleTextStream, ErrorLineKeepsItsColoursAndEndsPlain) {
    const auto line = text("(", 0x0C) + text("2", 0x07) + text(") -", 0x0C) + text(" File not found!\r\n", 0x07);
    EXPECT_EQ(format_console_text(line, false), "\x1b[0;91m(\x1b[0m2\x1b[0;91m) -\x1b[0m File not found!\r\n");
}

// Bell and backspace pass as they are, while tab shows as the circle glyph and NUL as a space. The
// explicit length 5 keeps the NUL from ending the literal.
TEST(ConsoleTextStream, ControlBytesPassOrShowTheirGlyphs) {
    const auto bytes = text(std::string_view("\a\b\t\0\xB0", 5), 0x07);
    EXPECT_EQ(format_console_text(bytes, false), "\a\b\xE2\x97\x8B \xE2\x96\x91");
}

// CR resets the colour, LF then finds nothing to reset, and B has to set it again.
TEST(ConsoleTextStream, ColoursStopAtLineEndsAndAtTheEnd) {
    const auto bytes = text("A\r\nB", 0x1F);
    EXPECT_EQ(format_console_text(bytes, false), "\x1b[0;97;44mA\x1b[0m\r\n\x1b[0;97;44mB\x1b[0m");
}

TEST(ConsoleTextStream, Bit7BlinksOrBrightensTheBackground) {
    EXPECT_EQ(format_console_text(text("x", 0x8C), false), "\x1b[0;91;5mx\x1b[0m");
    EXPECT_EQ(format_console_text(text("x", 0x8C), true), "\x1b[0;91;100mx\x1b[0m");
    // Foreground 7 is written out as 37 here because the background is no longer 0.
    EXPECT_EQ(format_console_text(text("x", 0x87), true), "\x1b[0;37;100mx\x1b[0m");
    EXPECT_EQ(format_console_text(text("x", 0x70), false), "\x1b[0;30;47mx\x1b[0m");
}

}  // namespace
}  // namespace transcript
