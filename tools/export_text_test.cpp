#include "tools/export_text.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "player/export.h"
#include "testing/presentation_fixture.h"

namespace tools {
namespace {

using testing_support::PresentationFixture;
using testing_support::read_file;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// What the PC shows of the characters, as UTF-8.
std::string shown(std::span<const std::uint8_t> characters) {
    std::string text;
    for (const std::uint8_t character : characters) text += console::cp437_utf8(character);
    return text;
}

// The player's own exports of one screen: every character code, CR and LF among them, in
// 4 lines and 30 cells; the .bin export holds the 4 whole lines, the .txt export all of it.
TEST(ExportText, BothExportsOfAScreenPrintAsItsCharacters) {
    PresentationFixture f;
    std::vector<std::uint8_t> characters(350);
    for (std::size_t cell = 0; cell < characters.size(); ++cell) characters[cell] = static_cast<std::uint8_t>(cell);
    characters[300] = '\r';
    characters[301] = '\n';
    authoring::ScreenImage image;
    for (const std::uint8_t character : characters) {
        image.push_back(character);
        image.push_back(0x1E);
    }
    authoring::PresentationBuilder builder;
    const auto id = builder.add_screen(image);
    f.load(builder, "KALTO.DAT");
    const player::ScreenRange range = builder.range_of(id).value();
    player::export_bin(f.t.machine, f.player, range.start, range.end);
    player::export_txt(f.t.machine, f.player, range.start, range.end);

    std::string lines;
    for (std::size_t start = 0; start < 320; start += 80) {
        lines += shown(std::span(characters).subspan(start, 80)) + "\n";
    }
    const std::string last = shown(std::span(characters).subspan(320)) + "\n";
    EXPECT_EQ(export_as_utf8(read_file("KALTO1.bin"), ExportForm::screen_image), lines);
    EXPECT_EQ(export_as_utf8(read_file("KALTO2.txt"), ExportForm::text), lines + last);
    EXPECT_NE(lines.find("\u263A\u263B\u2665"), std::string::npos);  // 01h, 02h, 03h
    EXPECT_EQ(lines.substr(0, 1), " ");                              // 00h
}

TEST(ExportText, TextFilesOfEveryShape) {
    const std::string full(80, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::string printed;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"a short last line", full + "\r\nab", full + "\nab\n"},
        {"a CR and an LF among the characters", "\r\n" + full.substr(2) + "\r\nab\r",
         "\u266A\u25D9" + full.substr(2) + "\nab\u266A\n"},
        // Not of the export's shape: lines end at LF.
        {"edited lines", "one\r\ntwo\nthree", "one\ntwo\nthree\n"},
        {"a line of 80 without its line end", full, full + "\n"},
        {"a short line with an LF", "ab\r\n", "ab\n"},
        {"a blank line", "a\n\nb\n", "a\n\nb\n"},
        {"the upper half", "\xC9\xCD\xBB\xDB\xFF", "\u2554\u2550\u2557\u2588 \n"},
    };
    for (const Case& c : cases) EXPECT_EQ(export_as_utf8(bytes_of(c.bytes), ExportForm::text), c.printed) << c.what;
}

TEST(ExportText, ScreenImagesOfEveryLength) {
    std::string line;
    for (int cell = 0; cell < 80; ++cell) line += std::string{static_cast<char>('A' + cell % 26), '\x1F'};
    const std::string shown_line = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZAB";
    struct Case {
        std::string bytes;
        std::string printed;
    };
    const Case cases[] = {
        {"", ""},
        {line, shown_line + "\n"},
        {line + line, shown_line + "\n" + shown_line + "\n"},
        {line + "a\x07"
                "b",
         shown_line + "\nab\n"},  // a partial last line; its odd byte is a character
        {std::string("\r\x07\n\x07", 4), "\u266A\u25D9\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(export_as_utf8(bytes_of(c.bytes), ExportForm::screen_image), c.printed);
}

TEST(ExportText, ABinFileIsAScreenImageAnyOtherText) {
    const struct {
        const char* name;
        ExportForm form;
    } cases[] = {
        {"KALTO1.bin", ExportForm::screen_image},
        {"KALTO1.BIN", ExportForm::screen_image},
        {"dir.bin/KALTO2.txt", ExportForm::text},
        {"KALTO2.TXT", ExportForm::text},
        {"notes", ExportForm::text},
        {".bin", ExportForm::text},
    };
    for (const auto& c : cases) EXPECT_EQ(export_form_of(c.name), c.form) << c.name;
}

}  // namespace
}  // namespace tools
