#pragma once

// Text written in UTF-8 (manifests, .txt screens) turned into code page 437, the character set
// the screens are drawn for, and back for showing stored strings.
//
// A character maps to the code whose glyph it is (console::cp437_to_unicode), U+0020 to 20h and
// U+00A0 (no-break space) to FFh, the code that is a blank on the PC. Code 00h shows as U+0020,
// so it alone does not survive the way back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/presentation_builder.h"

namespace authoring {

// Something about one place of the text: a character (from 1, counted in characters of the
// line) or, with column 0, a whole line.
struct TextNote {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string text;

    // "line 4, column 53: ..." or "line 4: ..."
    std::string located() const;
};

// The first few notes of one kind, and how many there are in all.
struct TextNotes {
    static constexpr std::size_t most_kept = 20;
    std::vector<TextNote> first;
    std::size_t count = 0;

    void add(TextNote note);
};

struct TextImport {
    ScreenImage image;
    // Characters with no code page 437 form and bytes that are not UTF-8, and more lines than a
    // screen holds: the screen cannot be made as written.
    TextNotes problems;
    // Lines cut at column 80 where the cut loses more than blanks.
    TextNotes cut_lines;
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
