#pragma once

// PCBoard art (.pcb): ANSI art (ansi_art.h) with the display codes of the PCBoard bulletin board.
// - @X followed by two hexadecimal digits sets the attribute byte whole: background (with bit 7,
//   blink) first, then foreground, so @X1F is bright white on blue.
// - @CLS@ clears the screen and homes the cursor, @CLREOL@ clears to the end of the line, and
//   @POS:nn@ advances the cursor to column nn with blanks.
// - Macros that act on the caller's session and draw nothing (@BEEP@, @MORE@, @PAUSE@, @WAIT@,
//   @DELAY:nn@, ...) are dropped. Those that stand for what the board fills in, such as @USER@,
//   cannot be known: they are drawn as written, with a warning.

#include <cstdint>
#include <optional>
#include <span>

#include "authoring/art_import.h"

namespace authoring {

ArtImport import_pcboard(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override = std::nullopt,
                         ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
