#pragma once

// The numbers in the escape sequences that set a terminal's colours (SGR), written in one way by
// everything that writes colours to a terminal: the ANSI colours as SGR parameters, and decimal
// parameters. The PC's text colours take their ANSI numbers from console/vga_colour.h.

#include <cstdint>
#include <string>

namespace transcript {

// The SGR parameter that sets ANSI colour 0..15 as the foreground (30-37, the bright ones 90-97)
// or the background (40-47, 100-107).
constexpr unsigned ansi_colour_parameter(unsigned ansi, bool background) {
    return (ansi < 8 ? 30U : 90U - 8U) + ansi + (background ? 10U : 0U);
}

// The decimal digits of a number, as escape sequences take their parameters.
void append_number(std::string& out, unsigned value);

}  // namespace transcript
