#pragma once

// Reading a PC Screen Font, the Linux console's font format, into the raster's 8 x 16 font.
//
// PSF 1: bytes 36 04, a mode byte (bit 0: 512 glyphs instead of 256; bit 1: a Unicode table
// follows the glyphs; bit 2: the same, with sequences), a byte giving the glyph height, which is
// also the bytes a glyph takes, one byte a row; the glyphs follow from offset 4. Glyphs are 8
// pixels wide.
// PSF 2: bytes 72 B5 4A 86, then 32-bit little-endian numbers: version (0) at 4, header size at
// 8, flags at 12 (bit 0: a Unicode table follows the glyphs), glyph count at 16, bytes a glyph
// at 20, height at 24, width at 28; the glyphs follow from the header size on, each row in
// whole bytes.
// The Unicode table holds an entry for every glyph in order: the characters it shows, then a
// terminator. In PSF 1 every value is 16 bits, FFFF ends an entry and FFFE starts its
// sequences (several characters that combine to show the glyph); in PSF 2 the characters are
// UTF-8, FF ends an entry and FE starts its sequences.
//
// Glyphs are placed in code page 437 order: where the font has a Unicode table, code c takes the
// first glyph whose entry lists the character code c shows (console/cp437.h), so that a font
// laid out for another code page still draws the PC's characters; a character the table does
// not list, and every code of a font without a table, takes the glyph at position c.

#include <cstdint>
#include <span>
#include <vector>

#include "posix/result.h"
#include "raster/raster.h"

namespace raster {

// Only 8 x 16 fonts of at least 256 glyphs are taken. Nothing outside `bytes` is ever read: a
// file that ends before its glyphs or its table is refused, whatever its header says. A problem
// says why there is no font, to follow the file's name: "is not a PSF font", "has glyphs of 8 x
// 14 pixels; ...".
posix::Result<Font> read_psf(std::span<const std::uint8_t> bytes);

// The font as a PSF 1 file of 256 glyphs and no Unicode table (4 KiB), which read_psf reads
// back glyph for glyph: the codes are the PC's code page.
std::vector<std::uint8_t> write_psf1(const Font& font);

}  // namespace raster
