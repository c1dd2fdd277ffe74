#pragma once

// iCE Draw art (.idf), as iCE Draw 1.4 saves it: a header of 12 bytes, 04h "1.4" and the window
// the image fills, left, top, right and bottom (2 bytes each, little-endian, from 0, the right
// and bottom inclusive); then the image, cells of a character and an attribute byte in rows as
// wide as the window, where the cell 01h 00h starts a run instead: a count (2 bytes) and the
// cell drawn that many times; then a font of 256 characters 16 scanlines high (4096 bytes) and
// the palette of the 16 text colours (48 bytes) at the file's end.
//
// iCE Draw draws with iCE colours: attribute bit 7 is a bright background. The palette is
// checked as XBin's is; the font, nearly always the standard one, is not compared.

#include <cstdint>
#include <span>

#include "authoring/art_import.h"
#include "posix/result.h"

namespace authoring {

// A file that is no iCE Draw file, or whose window or size cannot be, is a problem saying why.
posix::Result<ArtImport> import_icedraw(std::span<const std::uint8_t> file, ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
