#pragma once

// TundraDraw art (.tnd): a byte 18h and "TUNDRA24", then a stream of characters drawn as an
// ANSI stream draws them (art_painter.h), 80 columns wide unless its SAUCE record says
// otherwise, with four commands in place of four control codes:
//   01h y x            the cursor to row y, column x (from 0; 4 bytes each, big-endian)
//   02h char fg        the foreground colour, then the character
//   04h char bg        the background colour, then the character
//   06h char fg bg     both, then the character
// A colour is 4 bytes, 00h red green blue. Every other byte is a glyph: the format has no line
// ends. Colours are drawn in the nearest VGA colour, as ANSI art's true colours are.

#include <cstdint>
#include <optional>
#include <span>

#include "authoring/art_import.h"
#include "posix/result.h"

namespace authoring {

// A file that does not start as TundraDraw files do is a problem saying so.
posix::Result<ArtImport> import_tundra(std::span<const std::uint8_t> file,
                                       std::optional<bool> ice_colours_override = std::nullopt,
                                       ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
