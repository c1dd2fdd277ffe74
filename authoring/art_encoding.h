#pragma once

// Which character set the bytes of character art are in. Art made on a PC is code page 437, one
// byte a character; art written in a modern editor is mostly saved as UTF-8, where "╔" is the
// three bytes E2 95 94, which code page 437 would draw as "ΓòÉ". The bytes tell them apart:
// art is taken as UTF-8 when
// - all of it is well-formed UTF-8 (a UTF-8 byte order mark at its start is skipped), with at
//   least one character of more than one byte, or the byte order mark;
// - most such characters have a code page 437 form (the console's table, and U+00A0, the
//   no-break space, as FFh), or are lines of Unicode's box drawing or blocks and braille that
//   code page 437 lacks, drawn as the nearest it has (line_stand_in.h, shade_stand_in.h): fewer
//   than half are neither, each drawn as "?" (code page 437 art that is well-formed UTF-8 by chance reads as characters
//   from all over Unicode, few of which code page 437 has);
// - and it holds no byte that only code page 437 art holds: a control code drawn as its glyph
//   (00h-1Fh but TAB, LF, CR, ESC, SUB and the format's own control codes; 7Fh), which UTF-8
//   text writes as the glyph's character.
// Operating system commands (ESC ] ... BEL or ESC ] ... ESC \, hyperlinks among them) are never
// drawn, so the bytes in them count for neither. When the bytes look like UTF-8 (a byte order
// mark, or more well-formed characters of several bytes than malformed bytes) but one says
// otherwise, the note names that byte and its offset.
// A SAUCE record's font name, when it has one, settles it instead: the bytes are codes of that
// font, never UTF-8 (sauce.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/art_import.h"
#include "authoring/sauce.h"

namespace authoring {

struct ArtEncoding {
    bool utf8 = false;
    std::size_t skip = 0;  // the byte order mark
    // Once per file: that the art is read as UTF-8, or why what looks like UTF-8 or is named for
    // another font is read as code page 437.
    std::optional<std::string> note;
};

// `controls` are the control codes the format itself uses (Avatar's), besides TAB, LF, CR, ESC
// and SUB; `escapes`, whether it has ANSI escape sequences.
ArtEncoding art_encoding(std::span<const std::uint8_t> art, const std::optional<Sauce>& sauce,
                         std::string_view controls = {}, bool escapes = true);

// The code page 437 character drawn for one it lacks: a line's or a block's stand-in, if any.
std::optional<std::uint8_t> character_stand_in(char32_t code_point);

// Where the operating system command whose ESC is at `start` ends: after its BEL or ESC \; 0
// when the art, or SUB, ends it first.
std::size_t operating_system_command_end(std::span<const std::uint8_t> art, std::size_t start);

}  // namespace authoring
