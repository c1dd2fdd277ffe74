#pragma once

// ArtWorx art (.adf, the ArtWorx Data Format): a version byte (ignored, as ArtWorx itself
// ignores it), a palette of the 64 EGA colours (red, green, blue, 0-63 each: 192 bytes), a font of
// 256 characters 16 scanlines high (4096 bytes), then the image, lines of 80 cells. Attribute
// bit 7 is always a bright background: ArtWorx has no blinking.
//
// The text colours take the palette entries the VGA's attribute registers select (colour 6
// entry 20, colours 8-15 entries 56-63); where those differ from the standard palette, a
// warning says so, as for XBin. The font is nearly always the standard one, which is what the
// player draws: it is not compared.

#include <cstdint>
#include <span>

#include "authoring/art_import.h"
#include "posix/result.h"

namespace authoring {

// A file that ends before its image is a problem saying where it ends.
posix::Result<ArtImport> import_artworx(std::span<const std::uint8_t> file, ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
