#pragma once

// The numbers in the escape sequences that set a terminal's colours (SGR), written in one way by
// everything that writes colours to a terminal: the PC's text colours in ANSI order, the ANSI
// colours as SGR parameters, and decimal parameters.

#include <array>
#include <cstdint>
#include <string>

namespace transcript {

// The ANSI colour a PC text colour stands for (the PC swaps red and blue).
constexpr std::uint8_t ansi_of_text_colour(int colour) {
    constexpr std::array<std::uint8_t, 8> low = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<std::uint8_t>(low[static_cast<unsigned>(colour) & 7U] | (colour & 8));
}

// The SGR parameter that sets ANSI colour 0..15 as the foreground (30-37, the bright ones 90-97)
// or the background (40-47, 100-107).
constexpr unsigned ansi_colour_parameter(unsigned ansi, bool background) {
    return (ansi < 8 ? 30U : 90U - 8U) + ansi + (background ? 10U : 0U);
}

// The decimal digits of a number, as escape sequences take their parameters.
void append_number(std::string& out, unsigned value);

}  // namespace transcript
