#include "authoring/ansi_art.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "testing/screen_cells.h"

namespace authoring {
namespace {

using testing_support::cell;
using testing_support::Cells;
using testing_support::expected_image;
using testing_support::first_difference;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

ArtImport import(std::string_view art, std::optional<bool> ice_colours = std::nullopt) {
    return import_ansi(bytes_of(art), ice_colours);
}

struct DrawCase {
    const char* name;
    std::string_view art;
    std::size_t lines;
    std::vector<Cells> cells;  // every other cell of the lines is a blank in attribute 7
    std::optional<bool> ice_colours = std::nullopt;
};

const std::vector<DrawCase> draw_cases = {
    // Graphic rendition.
    {"plain text starts at the home cell in light grey", "Hi", 1, {cell(1, 1, 'H'), cell(2, 1, 'i')}},
    {"colours follow the ANSI order",
     "\x1b[30mA\x1b[31mB\x1b[32mC\x1b[33mD\x1b[34mE\x1b[35mF\x1b[36mG\x1b[37mH",
     1,
     {cell(1, 1, 'A', 0x00), cell(2, 1, 'B', 0x04), cell(3, 1, 'C', 0x02), cell(4, 1, 'D', 0x06), cell(5, 1, 'E', 0x01),
      cell(6, 1, 'F', 0x05), cell(7, 1, 'G', 0x03), cell(8, 1, 'H', 0x07)}},
    {"backgrounds",
     "\x1b[41mA\x1b[44mB\x1b[43mC",
     1,
     {cell(1, 1, 'A', 0x47), cell(2, 1, 'B', 0x17), cell(3, 1, 'C', 0x67)}},
    {"several parameters in one sequence", "\x1b[1;33;44mA", 1, {cell(1, 1, 'A', 0x1E)}},
    {"reset, with and without its parameter",
     "\x1b[1;31;42mA\x1b[0mB\x1b[1;31;42m\x1b[mC",
     1,
     {cell(1, 1, 'A', 0x2C), cell(2, 1, 'B'), cell(3, 1, 'C')}},
    {"an empty parameter resets", "\x1b[1;31m\x1b[;32mA", 1, {cell(1, 1, 'A', 0x02)}},
    {"bold on and off", "\x1b[1;32mA\x1b[22mB", 1, {cell(1, 1, 'A', 0x0A), cell(2, 1, 'B', 0x02)}},
    {"21 turns bold off too, as PC programs' exports write it",
     "\x1b[1;32mA\x1b[21mB",
     1,
     {cell(1, 1, 'A', 0x0A), cell(2, 1, 'B', 0x02)}},
    {"blink sets bit 7", "\x1b[5;44mA\x1b[25mB", 1, {cell(1, 1, 'A', 0x97), cell(2, 1, 'B', 0x17)}},
    {"blink means the same byte with iCE colours", "\x1b[5;44mA", 1, {cell(1, 1, 'A', 0x97)}, true},
    {"inverse swaps the colours, not the intensities",
     "\x1b[1;31;44m\x1b[7mA\x1b[27mB",
     1,
     {cell(1, 1, 'A', 0x49), cell(2, 1, 'B', 0x1C)}},
    {"inverse keeps blink in bit 7", "\x1b[5;32;7mA", 1, {cell(1, 1, 'A', 0xA0)}},
    {"default colours", "\x1b[1;31;44m\x1b[39mA\x1b[49mB", 1, {cell(1, 1, 'A', 0x1F), cell(2, 1, 'B', 0x0F)}},
    {"bright colours", "\x1b[91;104mA", 1, {cell(1, 1, 'A', 0x9C)}},
    {"unknown renditions change nothing", "\x1b[31;4;2;8mA", 1, {cell(1, 1, 'A', 0x04)}},
    {"an overlong parameter saturates instead of wrapping to 31",
     "\x1b[4294967327mA\x1b[99999999999999999999;31mB",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'B', 0x04)}},

    // Colours beyond the 16, in either form, to the nearest VGA colour.
    {"38;5;n below 16 is an ANSI colour, no blink",
     "\x1b[38;5;1mA\x1b[38;5;12mB\x1b[48;5;4mC",
     1,
     {cell(1, 1, 'A', 0x04), cell(2, 1, 'B', 0x09), cell(3, 1, 'C', 0x19)}},
    {"true colour with semicolons and colons, with and without a colour space",
     "\x1b[38;2;255;128;0mA\x1b[38:2:0:0:180mB\x1b[38:2::250:250:0mC\x1b[38:5:196mD",
     1,
     {cell(1, 1, 'A', 0x06), cell(2, 1, 'B', 0x01), cell(3, 1, 'C', 0x0E), cell(4, 1, 'D', 0x04)}},
    {"a background is one of the 8",
     "\x1b[48;2;250;250;0mE\x1b[48;5;9mF",
     1,
     {cell(1, 1, 'E', 0x27), cell(2, 1, 'F', 0x47)}},
    {"or of the 16 with iCE colours",
     "\x1b[48;2;250;250;0mE\x1b[48;5;9mF",
     1,
     {cell(1, 1, 'E', 0xE7), cell(2, 1, 'F', 0xC7)},
     true},
    {"among other renditions", "\x1b[1;38;5;2;44mH", 1, {cell(1, 1, 'H', 0x1A)}},
    {"PabloDraw's 24-bit colours: 1 a foreground, 0 a background of the 8",
     "\x1b[1;255;85;85tA\x1b[0;0;0;170tB\x1b[0;250;250;0tC\x1b[1;2;3tD\x1b[2;1;2;3tE",
     1,
     {cell(1, 1, 'A', 0x0C), cell(2, 1, 'B', 0x1C), cell(3, 1, 'C', 0x2C), cell(4, 1, 'D', 0x2C),
      cell(5, 1, 'E', 0x2C)}},
    {"or of the 16 with iCE colours", "\x1b[0;250;250;0tC", 1, {cell(1, 1, 'C', 0xE7)}, true},
    {"a colour cut short sets nothing, and its 5 is no blink",
     "\x1b[38;5mA\x1b[48;2;1;2mB",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'B')}},

    // Cursor moves.
    {"back and forward",
     "AB\x1b[DC\x1b[3CD\x1b[CE\x1b[0CF",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'C'), cell(6, 1, 'D'), cell(8, 1, 'E'), cell(10, 1, 'F')}},
    {"down and up", "\x1b[3BX\x1b[2AY", 4, {cell(1, 4, 'X'), cell(2, 2, 'Y')}},
    {"moves stop at the edges", "\x1b[5AA\x1b[9DB\x1b[200CC", 1, {cell(1, 1, 'B'), cell(80, 1, 'C')}},
    {"position with H and f",
     "\x1b[3;5HA\x1b[2;7fB\x1b[HC\x1b[;9HD\x1b[4HE\x1b[0;0fF\x1b[2;200HG",
     4,
     {cell(5, 3, 'A'), cell(7, 2, 'B'), cell(1, 1, 'F'), cell(9, 1, 'D'), cell(1, 4, 'E'), cell(80, 2, 'G')}},
    {"save and restore",
     "AB\x1b[s\x1b[3;10HX\x1b[uY",
     3,
     {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(10, 3, 'X'), cell(3, 1, 'Y')}},
    {"restore without a save goes home", "\x1b[2;3H\x1b[uX", 1, {cell(1, 1, 'X')}},
    {"moves alone draw nothing", "\x1b[10B\x1b[5C", 0, {}},
    {"next and previous line go to column 1",
     "AB\x1b[2EC\x1b[FD\x1b[0EE\x1b[9FF",
     3,
     {cell(1, 1, 'F'), cell(2, 1, 'B'), cell(1, 2, 'D'), cell(1, 3, 'E')}},

    // Line ends and tabs.
    {"CR goes back to column 1", "AB\rC", 1, {cell(1, 1, 'C'), cell(2, 1, 'B')}},
    {"LF, CR LF and LF CR LF",
     "A\nB\r\nC\n\r\nD",
     5,
     {cell(1, 1, 'A'), cell(1, 2, 'B'), cell(1, 3, 'C'), cell(1, 5, 'D')}},
    {"tabs go to multiples of 8",
     "\tA\n12345678\tB\n\x1b[78C\tC",
     3,
     {cell(9, 1, 'A'),
      {2, 1, 1, '1', 7},
      cell(2, 2, '2'),
      cell(3, 2, '3'),
      cell(4, 2, '4'),
      cell(5, 2, '5'),
      cell(6, 2, '6'),
      cell(7, 2, '7'),
      cell(8, 2, '8'),
      cell(17, 2, 'B'),
      cell(80, 3, 'C')}},
    {"SUB ends the art",
     "A\x1a"
     "B",
     1,
     {cell(1, 1, 'A')}},
    {"other control bytes are glyphs", "\x01\x07\x08", 1, {cell(1, 1, '\x01'), cell(2, 1, '\x07'), cell(3, 1, '\x08')}},

    // Erasing.
    {"erase to the end of the line",
     "ABCDE\x1b[3D\x1b[44m\x1b[K",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'B'), {1, 3, 80, ' ', 0x17}}},
    {"erase to the start of the line", "ABCDE\x1b[2D\x1b[44m\x1b[1K", 1, {{1, 1, 4, ' ', 0x17}, cell(5, 1, 'E')}},
    {"erase the whole line", "ABC\x1b[44m\x1b[2K", 1, {{1, 1, 80, ' ', 0x17}}},
    {"an erase without iCE colours drops blink", "\x1b[5;44m\x1b[2K", 1, {{1, 1, 80, ' ', 0x17}}},
    {"an erase with iCE colours keeps the bright background", "\x1b[5;44m\x1b[2K", 1, {{1, 1, 80, ' ', 0x97}}, true},
    {"an erased line counts as drawn", "\x1b[5;1H\x1b[K", 5, {}},
    {"2J clears everything and homes", "AB\nCD\x1b[2JX", 1, {cell(1, 1, 'X')}},
    {"2J at the end leaves nothing", "AB\x1b[2J", 0, {}},
    {"0J drops what lies below", "L1\nL2\nL3\x1b[2;2H\x1b[J", 2, {cell(1, 1, 'L'), cell(2, 1, '1'), cell(1, 2, 'L')}},
    {"1J blanks what lies above",
     "L1\nL2\nL3\x1b[2;1H\x1b[44m\x1b[1J",
     3,
     {{1, 1, 80, ' ', 0x17}, cell(1, 2, ' ', 0x17), cell(2, 2, '2'), cell(1, 3, 'L'), cell(2, 3, '3')}},

    // Sequences that are not understood or broken.
    {"private modes are consumed",
     "\x1b[?7hA\x1b[=5hB\x1b[?33lC",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(3, 1, 'C')}},
    {"unknown commands are consumed",
     "\x1b[5nA\x1b[1;2;3tB\x1b[6J\x1b[3KC",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(3, 1, 'C')}},
    {"intermediates make a sequence ignored, as do sub-parameters of other commands",
     "\x1b[ 1mA\x1b[2:3HB",
     1,
     {cell(1, 1, 'A'), cell(2, 1, 'B')}},
    {"operating system commands are skipped whole, to BEL or ESC \\",
     "\x1b]8;;http://x.org/\x07L\x1b]8;;\x07I\x1b]0;title\x1b\\N\x1b]2;t\x1b[31mK",
     1,
     {cell(1, 1, 'L'), cell(2, 1, 'I'), cell(3, 1, 'N')}},
    {"one cut short by SUB still ends the art", "A\x1b]8;;x\x1a\x07B", 1, {cell(1, 1, 'A')}},
    {"a stray ESC is skipped", "\x1bXA\x1b", 1, {cell(1, 1, 'X'), cell(2, 1, 'A')}},
    {"a byte that breaks a sequence is drawn",
     "\x1b[31\x01"
     "A",
     1,
     {cell(1, 1, '\x01'), cell(2, 1, 'A')}},
    {"a sequence broken by SUB still ends the art",
     "\x1b[1;31\x1a"
     "B",
     0,
     {}},
    {"a sequence cut off by the end of the file", "A\x1b[1;3", 1, {cell(1, 1, 'A')}},
    {"an ESC [ at the very end", "A\x1b[", 1, {cell(1, 1, 'A')}},
    {"nothing at all", "", 0, {}},
};

TEST(AnsiArt, DrawsEachCaseCellByCell) {
    for (const DrawCase& test : draw_cases) {
        SCOPED_TRACE(test.name);
        const ArtImport imported = import(test.art, test.ice_colours);
        EXPECT_EQ(imported.lines, test.lines);
        EXPECT_EQ(first_difference(expected_image(test.lines, test.cells), imported.image), "");
    }
}

TEST(AnsiArt, OddSequencesAreCountedInWarnings) {
    EXPECT_TRUE(import("\x1b[1;31mA\x1b[K\x1b[?7h").warnings.empty());
    const ArtImport imported = import("\x1b[5n\x1b[6n\x1b[31\x01\x1bX\x1b[12");
    ASSERT_EQ(imported.warnings.size(), 3U);
    EXPECT_EQ(imported.warnings[0], "2 escape sequences not understood are ignored (the first: ESC[5n)");
    EXPECT_EQ(imported.warnings[1], "2 broken escape sequences are dropped (the first: ESC[31)");
    EXPECT_EQ(imported.warnings[2], "1 ESC bytes that start no ESC [ sequence are skipped");
    // An operating system command that never ends takes the rest of the art with it.
    const ArtImport unended = import("A\x1b]8;;http://x.org/B\x1b[31mC");
    EXPECT_EQ(unended.lines, 1U);
    EXPECT_EQ(unended.image[2], ' ');
    EXPECT_EQ(unended.warnings,
              std::vector<std::string>{"1 broken escape sequences are dropped (the first: ESC]8;;http://x.org/B...)"});
    // A long broken sequence is shown shortened.
    const ArtImport long_one = import("\x1b[" + std::string(1000, '1'));
    ASSERT_EQ(long_one.warnings.size(), 1U);
    EXPECT_LT(long_one.warnings[0].size(), 100U);
}

TEST(AnsiArt, WrapsWhenTheNextCharacterComes) {
    const std::string full(80, 'a');
    const Cells first_line{1, 1, 80, 'a', 0x07};
    struct Case {
        std::string art;
        std::size_t lines;
        std::vector<Cells> cells;
    };
    const std::vector<Case> cases = {
        {full, 1, {first_line}},
        {full + "b", 2, {first_line, cell(1, 2, 'b')}},
        {full + "\r\nb", 2, {first_line, cell(1, 2, 'b')}},
        {full + "\nb", 2, {first_line, cell(1, 2, 'b')}},
        {full + "\rb", 1, {first_line, cell(1, 1, 'b')}},
        {full + "\x1b[Db", 1, {first_line, cell(79, 1, 'b')}},
        {full + "\x1b[2Cb", 2, {first_line, cell(3, 2, 'b')}},
        {full + "\x1b[31mb", 2, {first_line, cell(1, 2, 'b', 0x04)}},
        {full + full + full, 3, {first_line, {2, 1, 80, 'a', 0x07}, {3, 1, 80, 'a', 0x07}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.art.substr(80));
        const ArtImport imported = import(test.art);
        EXPECT_EQ(imported.lines, test.lines);
        EXPECT_EQ(first_difference(expected_image(test.lines, test.cells), imported.image), "");
    }
}

TEST(AnsiArt, NothingIsDrawnBelowTheLongestScreen) {
    const ArtImport imported = import("\x1b[65535;1HXY\nZ");
    ASSERT_EQ(imported.lines, 65535U);
    ASSERT_EQ(imported.image.size(), 65535U * 160);
    EXPECT_EQ(imported.image[65534 * 160], 'X');
    EXPECT_EQ(imported.image[65534 * 160 + 2], 'Y');
    ASSERT_EQ(imported.warnings.size(), 1U);
    EXPECT_EQ(imported.warnings[0], "the art runs past line 65535; what lies below is dropped");
    EXPECT_EQ(import("\x1b[65535B\x1b[65535B\x1b[KX").lines, 0U);
}

// Lines first..last (1-based) wholly blank in one attribute.
std::vector<Cells> blank_lines(std::size_t first, std::size_t last, std::uint8_t attribute) {
    std::vector<Cells> lines;
    for (std::size_t row = first; row <= last; ++row) lines.push_back({row, 1, 80, ' ', attribute});
    return lines;
}

std::vector<Cells> operator+(std::vector<Cells> runs, const std::vector<Cells>& more) {
    runs.insert(runs.end(), more.begin(), more.end());
    return runs;
}

// Sequences that name far-away lines cost what they touch, not what they name; what they draw
// is what drawing cell by cell gives.
TEST(AnsiArt, FarCursorsAndErasesDrawWhatTheyName) {
    std::string crafted;  // about 15 KB
    while (crafted.size() < 15 * 1024) crafted += "\x1b[65535;1HX\x1b[1J";
    struct Case {
        const char* name;
        std::string art;
        std::size_t lines;
        std::vector<Cells> cells;
    };
    const std::vector<Case> cases = {
        {"a far X erased with all above it, a thousand times", crafted, 65535, {}},
        {"an erase above a far cursor blanks every line above it", "\x1b[44m\x1b[65535;3H\x1b[1J", 65535,
         blank_lines(1, 65534, 0x17) + std::vector<Cells>{{65535, 1, 3, ' ', 0x17}}},
        {"a far X cleared with the display", "\x1b[65535;1HX\x1b[2JY", 1, {cell(1, 1, 'Y')}},
        {"an erase below a far cursor", "\x1b[65535;1H\x1b[J", 65535, {}},
        {"lines blanked above, then drawn on and blanked again",
         "AB\x1b[30;1H\x1b[44m\x1b[1J\x1b[3;3HC\x1b[2;3HD\x1b[2;1H\x1b[K", 30,
         blank_lines(1, 29, 0x17) + std::vector<Cells>{cell(3, 3, 'C', 0x17), cell(1, 30, ' ', 0x17)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ArtImport imported = import(test.art);
        EXPECT_EQ(imported.lines, test.lines);
        EXPECT_TRUE(imported.warnings.empty());
        EXPECT_EQ(first_difference(expected_image(test.lines, test.cells), imported.image), "");
    }
}

// A SAUCE record, with a COMNT block of `comments` before it when there are any.
std::string sauce(std::uint16_t width, std::uint8_t flags, const std::vector<std::string>& comments = {},
                  std::uint8_t data_type = 1, const std::string& font_name = "", std::uint16_t lines = 0) {
    std::string block;
    if (!comments.empty()) {
        block = "COMNT";
        for (const std::string& comment : comments) block += (comment + std::string(64, ' ')).substr(0, 64);
    }
    std::string record = "SAUCE00";
    record += (std::string("Title") + std::string(35, ' ')).substr(0, 35);
    record += (std::string("Artist") + std::string(20, '\0')).substr(0, 20);
    record += std::string(20, ' ');  // no group
    record += "20240101";
    record += std::string(4, '\0');  // file size
    record += static_cast<char>(data_type);
    record += '\x01';  // ANSi
    record += static_cast<char>(width & 0xFF);
    record += static_cast<char>(width >> 8);
    record += static_cast<char>(lines & 0xFF);
    record += static_cast<char>(lines >> 8);
    record += std::string(4, '\0');
    record += static_cast<char>(comments.size());
    record += static_cast<char>(flags);
    record += (font_name + std::string(22, '\0')).substr(0, 22);
    return block + record;
}

TEST(AnsiArt, ReadsTheSauceRecord) {
    const auto file = bytes_of("ART\x1a" + sauce(132, 0x01, {}, 1, "", 25));
    const auto record = read_sauce(file);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->title, "Title");
    EXPECT_EQ(record->author, "Artist");
    EXPECT_EQ(record->group, "");
    EXPECT_EQ(record->data_type, 1);
    EXPECT_EQ(record->file_type, 1);
    EXPECT_EQ(record->width, 132);
    EXPECT_EQ(record->height, 25);
    EXPECT_TRUE(record->ice_colours);
    EXPECT_TRUE(record->comments.empty());
    EXPECT_EQ(record->data_size, 4U);

    // Width and iCE flag mean something else for other data types.
    const auto bitmap = read_sauce(bytes_of(sauce(640, 0x01, {}, 2)));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 0);
    EXPECT_FALSE(bitmap->ice_colours);
}

TEST(AnsiArt, ReadsTheCommentBlock) {
    const auto file = bytes_of("ART\x1a" + sauce(80, 0, {"first comment", "second"}));
    const auto record = read_sauce(file);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->comment_lines, 2);
    EXPECT_EQ(record->comments, (std::vector<std::string>{"first comment", "second"}));
    EXPECT_EQ(record->data_size, 4U);
    EXPECT_TRUE(import_ansi(file).warnings.empty());

    // A count without its block, or more lines than the file holds: the record alone.
    std::string missing = sauce(80, 0);
    missing[104] = 2;
    const auto without = import("AB" + missing);
    ASSERT_TRUE(without.sauce);
    EXPECT_TRUE(without.sauce->comments.empty());
    EXPECT_EQ(without.sauce->data_size, 2U);
    EXPECT_EQ(without.warnings,
              std::vector<std::string>{"the SAUCE record counts comment lines, but no COMNT block comes before it"});
    missing[104] = static_cast<char>(255);
    EXPECT_EQ(read_sauce(bytes_of("COMNT" + missing))->data_size, 5U);
}

TEST(AnsiArt, FilesWithoutASauceRecord) {
    EXPECT_FALSE(read_sauce({}));
    const std::string record = sauce(80, 0);
    EXPECT_FALSE(read_sauce(bytes_of(record.substr(1))));              // too short to hold one
    EXPECT_FALSE(read_sauce(bytes_of(record + "x")));                  // not at the very end
    EXPECT_FALSE(read_sauce(bytes_of("SAUCE01" + record.substr(7))));  // another version
    const auto alone = read_sauce(bytes_of(record));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->data_size, 0U);
}

TEST(AnsiArt, TheSauceRecordIsNeverDrawn) {
    // No SUB before the record: it still ends the art.
    const ArtImport imported = import("AB" + sauce(80, 0, {"note"}));
    EXPECT_EQ(imported.lines, 1U);
    EXPECT_EQ(first_difference(expected_image(1, {cell(1, 1, 'A'), cell(2, 1, 'B')}), imported.image), "");
}

TEST(AnsiArt, TheSauceWidthSetsWhereLinesWrap) {
    const ArtImport narrow = import(std::string(41, 'n') + "\x1b[99C\x1b[44m\x1b[K" + sauce(40, 0));
    EXPECT_EQ(first_difference(expected_image(2, {{1, 1, 40, 'n', 7}, cell(1, 2, 'n'), {2, 40, 40, ' ', 0x17}}),
                               narrow.image),
              "");
    EXPECT_TRUE(narrow.warnings.empty());

    const ArtImport wide = import(std::string(132, 'w') + "Z\x1b[110CY" + sauce(132, 0));
    EXPECT_EQ(first_difference(expected_image(2, {{1, 1, 80, 'w', 7}, cell(1, 2, 'Z')}), wide.image), "");
    EXPECT_EQ(wide.warnings,
              std::vector<std::string>{"the art is 132 columns wide; what lies past column 80 is dropped"});

    EXPECT_EQ(import(std::string(81, 'z') + sauce(0, 0)).lines, 2U);  // no width: 80
}

// A full line then CR LF: one line as terminals wrap, two as art editors do. A record that counts
// the lines is an art editor's, unless only the terminals' reading gives its count.
TEST(AnsiArt, TheSauceRecordSaysHowFullLinesWrap) {
    const std::string full(80, 'a');
    const std::string art = full + "\r\nb";
    const std::vector<Cells> terminal{{1, 1, 80, 'a', 0x07}, cell(1, 2, 'b')};
    const std::vector<Cells> editor{{1, 1, 80, 'a', 0x07}, cell(1, 3, 'b')};
    struct Case {
        const char* name;
        std::string file;
        std::size_t lines;
        std::vector<Cells> cells;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"no record", art, 2, terminal, {}},
        {"a record without a line count", art + sauce(80, 0), 2, terminal, {}},
        {"a record of 3 lines", art + sauce(80, 0, {}, 1, "", 3), 3, editor, {}},
        {"a record of 2 lines, which only a terminal's reading gives",
         art + sauce(80, 0, {}, 1, "", 2),
         2,
         terminal,
         {}},
        {"a record of neither",
         art + sauce(80, 0, {}, 1, "", 25),
         3,
         editor,
         {"the SAUCE record says the art has 25 lines; it has 3"}},
        {"a record of both: a forward move wraps first in either reading",
         full + "\x1b[2Cb" + sauce(80, 0, {}, 1, "", 2),
         2,
         {{1, 1, 80, 'a', 0x07}, cell(3, 2, 'b')},
         {}},
        {"a narrow record",
         std::string(40, 'a') + "\r\nb" + sauce(40, 0, {}, 1, "", 3),
         3,
         {{1, 1, 40, 'a', 0x07}, cell(1, 3, 'b')},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ArtImport imported = import(test.file);
        EXPECT_EQ(imported.lines, test.lines);
        EXPECT_EQ(first_difference(expected_image(test.lines, test.cells), imported.image), "");
        EXPECT_EQ(imported.warnings, test.warnings);
    }
}

TEST(AnsiArt, TheSauceFlagOrTheOverrideChoosesIceColours) {
    const std::string art = "\x1b[5;44m\x1b[K";
    EXPECT_EQ(import(art + sauce(80, 0x01)).image[1], 0x97);
    EXPECT_EQ(import(art + sauce(80, 0x01), false).image[1], 0x17);
    EXPECT_EQ(import(art + sauce(80, 0x00), true).image[1], 0x97);
    EXPECT_TRUE(import(art + sauce(80, 0x01)).ice_colours);
    EXPECT_FALSE(import(art).ice_colours);
}

TEST(AnsiArt, ColoursBeyondTheSixteenAreApproximatedWithOneWarning) {
    const ArtImport exact = import("\x1b[38;5;12mA\x1b[38;2;85;85;255mB\x1b[48;2;170;0;0mC");
    EXPECT_TRUE(exact.warnings.empty());
    const ArtImport approximated = import("\x1b[38;5;12mA\x1b[38;2;255;128;0mB\x1b[48;2;0;0;180mC");
    EXPECT_EQ(approximated.warnings,
              std::vector<std::string>{
                  "2 colours are not among the PC's 16 and are drawn in the nearest VGA colour (the first: "
                  "ESC[38;2;255;128;0m)"});
    EXPECT_TRUE(import("\x1b[1;85;85;255tA\x1b[0;170;0;0tB").warnings.empty());
    EXPECT_EQ(import("\x1b[0;170;0;0tA\x1b[0;0;0;180tB").warnings,
              std::vector<std::string>{"1 colours are not among the PC's 16 and are drawn in the nearest VGA colour "
                                       "(the first: ESC[0;0;0;180t)"});
}

// Art as a modern editor saves it: UTF-8 where code page 437 is meant.
TEST(AnsiArt, ReadsUtf8ArtAsTheCharactersItMeans) {
    const std::string utf8_note =
        "the art is read as UTF-8 (it is valid UTF-8, every character has a code page 437 form)";
    struct Case {
        const char* name;
        std::string art;
        std::string characters;  // the first line's, in code page 437
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"box drawing in UTF-8", "\x1b[1m╔═╗ café", "\xC9\xCD\xBB caf\x82", {utf8_note}},
        {"the same in code page 437", "\x1b[1m\xC9\xCD\xBB caf\x82", "\xC9\xCD\xBB caf\x82", {}},
        {"glyphs of control codes stay glyphs",
         "a→b←c♪",
         "a\x1A"
         "b\x1B"
         "c\x0D",
         {utf8_note}},
        {"the no-break space",
         "a\u00A0b",
         "a\xFF"
         "b",
         {utf8_note}},
        {"a byte order mark is skipped", "\xEF\xBB\xBFhi", "hi", {utf8_note}},
        {"plain ASCII says nothing", "hi\x1b[31m!", "hi!", {}},
        {"a control glyph makes it code page 437, and the note says where",
         "\x01╔",
         "\x01\xE2\x95\x94",
         {"the art looks like UTF-8, but the control code 01h at offset 0 is a glyph only in code page 437; its "
          "bytes are read as code page 437"}},
        {"as does a byte no UTF-8 character starts",
         "╔═\xCD╗",
         "\xE2\x95\x94\xE2\x95\x90\xCD\xE2\x95\x97",
         {"the art looks like UTF-8, but the byte CDh at offset 6 starts no UTF-8 character; its bytes are read as "
          "code page 437"}},
        {"a BEL that ends a hyperlink is no glyph", "\x1b]8;;http://x.org/\x07╔\x1b]8;;\x1b\\", "\xC9", {utf8_note}},
        {"nor are the characters of a hyperlink", "\x1b]8;;http://x.org/😀\x07╔", "\xC9", {utf8_note}},
        {"lines code page 437 lacks are drawn as the nearest it has",
         "╭──╮┃━┏┛╋┅┆╴╱",
         "\xDA\xC4\xC4\xBF\xB3\xC4\xDA\xD9\xC5\xC4\xB3\xC4/",
         {"the art is read as UTF-8 (it is valid UTF-8); 11 box-drawing and block characters that code page 437 "
          "lacks are drawn as its nearest (the first: \"╭\" (U+256D) as \"┌\")"}},
        {"as are blocks and braille, in the shade of what they cover",
         "▖▚▜▁▊⠀⣿▤▩",
         "\xB0\xB1\xB2\xDC\xDB \xDB\xB0\xB2",
         {"the art is read as UTF-8 (it is valid UTF-8); 9 box-drawing and block characters that code page 437 "
          "lacks are drawn as its nearest (the first: \"▖\" (U+2596) as \"░\")"}},
        {"the odd other character code page 437 lacks is \"?\"",
         "╔═╗™╭",
         "\xC9\xCD\xBB?\xDA",
         {"the art is read as UTF-8 (it is valid UTF-8); 1 box-drawing and block characters that code page 437 "
          "lacks are drawn as its nearest (the first: \"╭\" (U+256D) as \"┌\"); 1 other characters that code page "
          "437 lacks are drawn as \"?\" (the first: \"™\" (U+2122))"}},
        {"so does a character without a code page 437 form when it is half of them",
         "╔😀",
         "\xE2\x95\x94\xF0\x9F\x98\x80",
         {"the art is UTF-8, but \"😀\" (U+1F600) has no code page 437 form; its bytes are read as code page "
          "437"}},
        {"bytes that are no UTF-8 are code page 437", "\xC9\xCD\xCD\xBB", "\xC9\xCD\xCD\xBB", {}},
        {"a font named in the SAUCE record means its codes", "╔" + sauce(80, 0, {}, 1, "IBM VGA"), "\xE2\x95\x94", {}},
        {"as does IBM VGA 437", "╔" + sauce(80, 0, {}, 1, "IBM VGA 437"), "\xE2\x95\x94", {}},
        {"another font's are read as code page 437",
         "╔" + sauce(80, 0, {}, 1, "IBM VGA 850"),
         "\xE2\x95\x94",
         {"the SAUCE record names the font \"IBM VGA 850\"; its bytes are read as code page 437, the only "
          "character set the player has"}},
        {"a record without a font name leaves it to the bytes", "╔" + sauce(80, 0), "\xC9", {utf8_note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtImport imported = import(c.art);
        ASSERT_GE(imported.lines, 1U);
        std::string characters;
        for (std::size_t column = 0; column < 80; ++column) characters += static_cast<char>(imported.image[column * 2]);
        EXPECT_EQ(characters.substr(0, characters.find_last_not_of(' ') + 1), c.characters);
        EXPECT_EQ(imported.warnings, c.warnings);
    }
    // The colour is kept across multibyte characters.
    EXPECT_EQ(import("\x1b[1;31m╔═").image[3], 0x0C);
}

TEST(AnsiArt, SurvivesRandomInput) {
    std::mt19937 random(20240601);
    constexpr std::string_view alphabet =
        "\x1b[;0123456789mABCDEFHfsuJKt?]\\\x07\r\n\t\x1a"
        "a";
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> file(random() % 300);
        const bool ansi_like = round % 2 == 0;
        for (std::uint8_t& byte : file) {
            byte = ansi_like ? static_cast<std::uint8_t>(alphabet[random() % alphabet.size()])
                             : static_cast<std::uint8_t>(random());
        }
        if (round % 5 == 0) {
            const std::string record = sauce(static_cast<std::uint16_t>(random() % 200), 1, {"c"});
            file.insert(file.end(), record.begin(), record.end());
            file[file.size() - 128 + 104] = static_cast<std::uint8_t>(random());
        }
        const ArtImport imported = import_ansi(file);
        ASSERT_EQ(imported.image.size(), imported.lines * 160) << round;
        ASSERT_LE(imported.lines, 65535U) << round;
    }
}

}  // namespace
}  // namespace authoring
