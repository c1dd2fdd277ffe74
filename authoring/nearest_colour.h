#pragma once

// Colours from outside the PC's 16 (xterm's 256, true colour, a file's own palette) brought to
// the nearest VGA text colour as an eye would match them (console/vga_colour.h), since an artist
// chose them by their look.

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/vga_colour.h"

namespace authoring {

using console::Rgb;
using console::vga_colour;

// The nearest of text colours 0..count - 1: 16 for a foreground or a background with iCE
// colours, 8 for a background without them.
inline std::uint8_t nearest_vga_colour(Rgb colour, unsigned count) {
    return console::nearest_text_colour(colour, console::ColourDistance::by_look, count);
}

// An xterm 256-colour index as its colour; 0..15 are the ANSI colours, which stand for the
// VGA's own (1 red is PC colour 4).
Rgb xterm_colour(std::uint8_t index);

// The PC text colour of ANSI colour 0..15, for the SGR colours of ANSI art.
constexpr std::uint8_t pc_colour_of_ansi(unsigned ansi) { return console::text_colour_of_ansi(ansi); }

// The warning of a file that gave `count` colours no VGA colour matches, the first as `first`.
std::string approximated_colours_warning(std::size_t count, const std::string& first);

}  // namespace authoring
