#pragma once

// Text written in UTF-8 (manifests, .txt screens) turned into code page 437, the character set
// the screens are drawn for, and back for showing stored strings.
//
// A character maps to the code whose glyph it is (console::cp437_to_unicode), U+0020 to 20h and
// U+00A0 (no-break space) to FFh, the code that is a blank on the PC. Code 00h shows as U+0020,
// so it alone does not survive the way back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/presentation_builder.h"

namespace authoring {

struct TextImport {
    ScreenImage image;
    // Characters with no code page 437 form and bytes that are not UTF-8, each as
    // "line L, column C: ...", and more lines than a screen holds: the screen cannot be made as
    // written. Only the first 20 characters are named, and then how many more there are.
    std::vector<std::string> problems;
    // Lines cut at column 80 where the cut loses more than blanks; the first 20 of them.
    std::vector<std::string> warnings;
};

// Each line becomes one screen line of 80 cells in `attribute`: cut when longer, padded with
// blanks when shorter. Tabs go on to the next multiple-of-8 column; CR LF and LF end lines, and
// a line end at the end of the text adds no empty line. A byte order mark at the start is
// skipped. Columns in problems count characters of the line, from 1. The image stops at line
// 65535, the longest screen the player scrolls.
TextImport import_text(std::string_view utf8_text, std::uint8_t attribute);

// The code page 437 bytes of a string; nullopt, with the offending character named in
// `problem`, when one has no code page 437 form or the text is not UTF-8.
std::optional<std::string> utf8_to_cp437(std::string_view text, std::string& problem);

// Names a character for a message: itself in quotes where it shows, and its code point, as
// "\"€\" (U+20AC)"; a control character by its code point alone.
std::string described_character(char32_t code_point);

// The UTF-8 text of code page 437 bytes, each byte as its glyph (control codes included).
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace authoring
