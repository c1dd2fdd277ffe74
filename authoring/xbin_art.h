#pragma once

// XBin art (.xb), the eXtended BIN of ACiD (1996). The file, numbers little-endian:
//   0  "XBIN" 1Ah         5  width (2 bytes)   7  height (2)   9  font height in scanlines (1)
//  10  flags: bit 0 a palette follows, 1 a font follows, 2 the image is compressed, 3 non-blink
//      mode (iCE colours), 4 the font has 512 characters
//  11  the palette, when there is one: 16 colours of red, green and blue, 0-63 each (48 bytes)
//      the font, when there is one: 256 or 512 characters of `font height` bytes each
//      the image: width × height cells, a character and an attribute byte each
// Compressed, the image is runs, each a byte whose top two bits say what repeats and whose
// other six the run's length less one (1-64 cells): 00 nothing (the cells follow), 01 the
// character (it follows, then an attribute a cell), 10 the attribute (it follows, then a
// character a cell), 11 both (the one cell follows). Runs should end with their row; one that
// does not goes on into the next.
//
// The cells are those of a .bin of the same width (binary_art.h). The player has the standard
// palette and font only: a palette that differs and a font of its own are warnings.

#include <cstdint>
#include <span>

#include "authoring/art_import.h"
#include "posix/result.h"

namespace authoring {

// A file that is no XBin, or ends before its image, is a problem saying why ("it ends inside its
// palette").
posix::Result<ArtImport> import_xbin(std::span<const std::uint8_t> file, ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
