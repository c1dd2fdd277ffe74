#pragma once

// ANSI art (.ANS files of the art scene, bytes in code page 437) drawn into a screen image the
// way DOS art viewers draw it, plus the SAUCE record that such files carry at their end.
//
// The art is drawn on a virtual screen as wide as the SAUCE says (80 columns when it says
// nothing) and unbounded downwards; the image keeps its first 80 columns. Choices where viewers
// differ:
// - A character stored in the last column leaves the cursor there with a pending wrap: only the
//   next character moves to column 1 of the next line, so a full line followed by CR LF takes one
//   line, not two. CR, LF, TAB and every cursor sequence drop the pending wrap.
// - LF moves to column 1 of the next line (a lone LF works as CR LF).
// - TAB moves to the next multiple-of-8 column, at most to the last column, storing nothing.
// - An ESC that does not start an ESC [ sequence is skipped; a sequence broken by a byte that
//   cannot belong to it is dropped and that byte is drawn as text.
// - Erasing (J, K) stores blanks in the current attribute with bit 7 cleared unless iCE colours
//   are on: a blinking blank looks like a plain one, a bright background does not. 2J and the
//   lines below the cursor in 0J are dropped from the image rather than filled, as the screen
//   below has no end.
// - SGR 1 adds 8 to the foreground and 5 sets bit 7 (blink, or bright background with iCE
//   colours); inverse swaps the two colours and leaves both intensities where they are; 90-97
//   and 100-107 choose bright colours directly.
// - Nothing is drawn below line 65535, the longest screen the player can scroll.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/presentation_builder.h"

namespace authoring {

struct Sauce {
    std::uint8_t data_type = 0;  // 1 is character art, 5 binary text
    std::uint8_t file_type = 0;
    std::uint16_t width = 0;   // TInfo1 of character art; 0 when unknown
    std::uint16_t height = 0;  // TInfo2 of character art; 0 when unknown
    bool ice_colours = false;  // TFlags bit 0 of character art and binary text
    // In code page 437, trailing blanks and NULs removed.
    std::string title;
    std::string author;
    std::string group;
    std::uint8_t comment_lines = 0;     // as the record counts them
    std::vector<std::string> comments;  // the COMNT block's 64-byte lines, when it is there
    std::size_t data_size = 0;          // the bytes before the COMNT block and the record
};

// The 128-byte record "SAUCE00" that ends the file, with the COMNT block before it when the
// record counts comment lines and the block is there.
std::optional<Sauce> read_sauce(std::span<const std::uint8_t> file);

struct AnsiImport {
    ScreenImage image;  // lines × 160 bytes; cells never drawn are blanks in attribute 7
    std::size_t lines = 0;
    std::optional<Sauce> sauce;
    bool ice_colours = false;  // the override, else the SAUCE flag
    std::vector<std::string> warnings;
};

AnsiImport import_ansi(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override = std::nullopt);

}  // namespace authoring
