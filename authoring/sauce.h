#pragma once

// SAUCE, the 128-byte record that art files of every kind carry at their very end, with an
// optional block of comment lines before it. The record (numbers little-endian):
//     0  ID "SAUCE" and version "00"        82  Date, CCYYMMDD (8)
//     7  Title (35 bytes, blank-padded)     90  FileSize (4; often wrong, so never used)
//    42  Author (20)                        94  DataType: 1 character art, 5 binary text, 6 XBin
//    62  Group (20)                         95  FileType: for binary text, the width / 2
//    96  TInfo1..TInfo4 (2 bytes each): for character art and XBin, the width, then the lines
//   104  Comments: the lines of the COMNT block, "COMNT" and 64 bytes a line
//   105  TFlags: bit 0, iCE colours (bright backgrounds instead of blinking)
//   106  TInfoS (22, NUL-padded): for character art and binary text, the font name
// A writer puts an end-of-file byte (1Ah) before the block and the record, so that DOS programs
// stop reading there.
//
// The font name says what the bytes of the art mean: "IBM VGA" (and the other IBM fonts,
// without a code page number or with 437) is code page 437, "IBM VGA 850" another code page,
// the Amiga fonts other character sets. Older records leave it empty, which says nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace authoring {

struct Sauce {
    static constexpr std::size_t record_size = 128;
    static constexpr std::size_t comment_line_size = 64;
    struct Offsets {
        static constexpr std::size_t title = 7, author = 42, group = 62, date = 82, file_size = 90, data_type = 94,
                                     file_type = 95, tinfo1 = 96, tinfo2 = 98, comments = 104, flags = 105,
                                     font_name = 106;
    };
    static_assert(Offsets::font_name + 22 == record_size);
    static_assert(Offsets::author - Offsets::title == 35 && Offsets::data_type - Offsets::file_size == 4);

    static constexpr std::uint8_t character_art = 1;
    static constexpr std::uint8_t binary_text = 5;
    static constexpr std::uint8_t xbin = 6;

    std::uint8_t data_type = 0;
    std::uint8_t file_type = 0;
    std::uint16_t width = 0;   // of character art, binary text and XBin; 0 when unknown
    std::uint16_t height = 0;  // of character art and XBin; 0 when unknown
    bool ice_colours = false;  // TFlags bit 0 of character art and binary text
    // In code page 437, trailing blanks and NULs removed.
    std::string title;
    std::string author;
    std::string group;
    std::string font_name;              // of character art and binary text
    std::uint8_t comment_lines = 0;     // as the record counts them
    std::vector<std::string> comments;  // the COMNT block's 64-byte lines, when it is there
    std::size_t data_size = 0;          // the bytes before the COMNT block and the record
    // As the record holds them, for a reader to show; sauce_suffix writes the fields above.
    std::string date;                      // CCYYMMDD, unchecked
    std::uint8_t flags = 0;                // TFlags, every bit
    std::array<std::uint16_t, 4> tinfo{};  // TInfo1..TInfo4
};

// The record "SAUCE00" that ends the file, with the COMNT block before it when the record
// counts comment lines and the block is there.
std::optional<Sauce> read_sauce(std::span<const std::uint8_t> file);

// The bytes of the file that are not SAUCE: all of them without a record, else those before the
// block and the record less the end-of-file byte that precedes them.
std::span<const std::uint8_t> without_sauce(std::span<const std::uint8_t> file, const std::optional<Sauce>& sauce);

// Whether records of this data type carry TFlags and the font name: character art and binary
// text.
bool has_text_fields(std::uint8_t data_type);

// What is amiss with the record itself: comment lines counted without their block.
std::vector<std::string> sauce_warnings(const std::optional<Sauce>& sauce);

// True when the record's font name says the bytes are code page 437 ("IBM VGA", "IBM EGA43",
// "IBM VGA 437"); false for an empty name, which says nothing, and for every other font.
bool names_code_page_437(const Sauce& sauce);

// The end-of-file byte, the COMNT block when there are comments, and the record: what a writer
// appends to a file. The width is stored as the data type keeps it; data_size is not stored.
std::vector<std::uint8_t> sauce_suffix(const Sauce& sauce);

}  // namespace authoring
