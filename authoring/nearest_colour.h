#pragma once

// Colours from outside the PC's 16 (xterm's 256, true colour, a file's own palette) brought to
// the nearest VGA text colour, as an eye would match them: by the CIE76 difference, the distance
// in CIE L*a*b* (sRGB, D65 white). A tie goes to the lower colour number.

#include <cstddef>
#include <cstdint>
#include <string>

namespace authoring {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Text colour 0..15 as the standard VGA palette shows it.
Rgb vga_colour(unsigned colour);

// The nearest of text colours 0..count - 1: 16 for a foreground or a background with iCE
// colours, 8 for a background without them.
std::uint8_t nearest_vga_colour(Rgb colour, unsigned count);

// An xterm 256-colour index as its colour; 0..15 are the ANSI colours, which stand for the
// VGA's own (1 red is PC colour 4).
Rgb xterm_colour(std::uint8_t index);

// The PC text colour of ANSI colour 0..15 (ANSI orders red, green, blue the other way round).
std::uint8_t pc_colour_of_ansi(unsigned ansi);

// The warning of a file that gave `count` colours no VGA colour matches, the first as `first`.
std::string approximated_colours_warning(std::size_t count, const std::string& first);

}  // namespace authoring
