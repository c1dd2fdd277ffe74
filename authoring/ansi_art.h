#pragma once

// Character art read as a stream of bytes, the way DOS art viewers draw it (art_painter.h): ANSI
// art (.ans) and the formats that add codes of their own to it (PCBoard, Avatar), and plain text
// art (.asc). The bytes are code page 437, or UTF-8 where art_encoding.h says so; SUB (1Ah) ends
// the art, CR, LF and TAB move the cursor, every other byte is a glyph.
//
// The ANSI escape sequences, ESC [ parameters command:
// - H and f place the cursor, A B C D move it (a count of 0 moves by 1), E and F move down and up
//   to column 1, s and u save and restore it; J and K erase (art_painter.h); m sets the
//   rendition. C from a pending wrap wraps first, as art editors do. Other commands are counted in
//   a warning and ignored, as are private sequences (ESC [ ? 7 h) and those with intermediate
//   bytes.
// - Operating system commands, ESC ] to BEL or to ESC \ (hyperlinks, window titles), are skipped
//   whole; one that SUB or the end of the art cuts short is dropped as a broken sequence.
// - An ESC that starts neither is skipped; a sequence broken by a byte that cannot belong to it is
//   dropped and that byte is drawn as text.
// - Renditions: 0 resets, 1 bold and 21 or 22 not (21 as the Linux console took it), 5 and 25
//   blink, 7 and 27 inverse, 30-37 and 40-47 the colours, 39 and 49 the default ones, 90-97 and
//   100-107 the bright ones; others change nothing.
// - Colours beyond the 16: 38;5;n and 48;5;n (xterm's 256), 38;2;r;g;b and 48;2;r;g;b (true
//   colour), also written with colons (38:5:n, 38:2:r:g:b, 38:2::r:g:b), are drawn in the
//   nearest VGA colour (nearest_colour.h): a foreground of the 16, a background of the 8, or of
//   the 16 with iCE colours; so are PabloDraw's ESC [ 1 ; r ; g ; b t (a foreground) and
//   ESC [ 0 ; r ; g ; b t (a background). One warning a file counts those that are not exact.
//
// How a character in the last column wraps (art_painter.h) depends on who wrote the file: a SAUCE
// record of character art that counts its lines is an art editor's, which wraps at once, unless
// only a terminal's pending wrap gives that count; without such a record, the art is read as a
// terminal draws it, as captures of BBS sessions and hand-written art expect. A warning says
// when the record's line count is not the art's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "authoring/art_import.h"
#include "authoring/art_painter.h"

namespace authoring {

// A format's own codes, tried on every byte the stream does not take itself (SUB, CR, LF, TAB,
// an ESC starting a sequence): given the art from that byte on, how many bytes its code takes,
// or 0 for a byte that starts none and is drawn.
using ArtCodes = std::function<std::size_t(std::span<const std::uint8_t> rest, ArtPainter& painter)>;

struct CharacterArt {
    bool escapes = true;        // ANSI escape sequences; plain text draws ESC as its glyph
    std::string_view controls;  // the control codes of the format's own codes, which are no glyphs
    ArtCodes codes;
};

// The art drawn as wide as its SAUCE record says (80 columns when it says nothing), with iCE
// colours when the override says so, else when the record does.
ArtImport import_character_art(std::span<const std::uint8_t> file, const CharacterArt& format,
                               std::optional<bool> ice_colours_override = std::nullopt,
                               ArtWidth kept = ArtWidth::screen);

ArtImport import_ansi(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override = std::nullopt,
                      ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
