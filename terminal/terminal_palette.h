#pragma once

// The terminal's own 16-colour palette standing in for the VGA's attribute palette.
//
// Where the terminal lets a program set its palette (OSC 4 ; n ; rgb:RR/GG/BB ST), the page is
// drawn in the 16 indexed colours, text colour c as index ansi_of_text_colour(c), and entry
// ansi_of_text_colour(c) holds the colour the DAC gives c. A fade then changes a few palette
// entries instead of repainting every cell. When the terminal is given back, the entries it
// reported go back to what they were and the others to the terminal's defaults (OSC 104 ; n).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/vga_palette.h"
#include "terminal/terminal_query.h"

namespace terminal {

using console::Palette;

// The OSC 4 sequences for the entries whose colour differs between the two DACs, in index
// order; all 16 without a previous DAC.
std::string render_palette(const Palette* previous, const Palette& current);

// What gives the terminal its 16 entries back, reported or not.
std::string palette_restore(const std::array<std::optional<ReportedColour>, queried_palette_entries>& reported);

// TEXTDECK_PALETTE: "terminal" or "cells" forces one way of showing colours; anything else,
// unset included, lets the terminal's answers decide.
enum class PaletteChoice { detect, terminal, cells };
PaletteChoice palette_choice(std::string_view setting);

// Detected: where the terminal reported all 16 entries, so that they can be given back exactly.
bool use_terminal_palette(PaletteChoice choice, const TerminalAnswers& answers);

}  // namespace terminal
