#pragma once

// Avatar art (.avt): ANSI art (ansi_art.h) with the binary display codes of the Avatar protocol,
// level 0 (FidoNet FSC-0025) and the area codes that FSC-0037 adds. Numbers are single bytes;
// rows and columns count from 1.
// - ^L (0Ch) clears the screen, homes the cursor and sets attribute 3; ^Y char count (19h) draws
//   the character count times.
// - ^V (16h) starts a command: ^A attr sets the attribute byte, ^B turns blink on, ^C ^D ^E ^F
//   move up, down, left and right, ^G clears to the end of the line, ^H row column places the
//   cursor, ^L attr lines columns blanks an area from the cursor and ^M attr char lines columns
//   fills one (both set the attribute), ^Y n chars count draws the n characters count times.
// - Insert mode (^V^I), scrolling an area (^V^J, ^V^K) and deleting a character (^V^N) move
//   what is drawn rather than draw: they are skipped with their parameters, with a warning.

#include <cstdint>
#include <optional>
#include <span>

#include "authoring/art_import.h"

namespace authoring {

ArtImport import_avatar(std::span<const std::uint8_t> file, std::optional<bool> ice_colours_override = std::nullopt,
                        ArtWidth kept = ArtWidth::screen);

}  // namespace authoring
