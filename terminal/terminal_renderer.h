#pragma once

// What the emulated display shows, turned into the bytes that make a terminal show the same.
// Everything here is pure: the same states always give the same bytes.
//
// A frame holds only the cells whose look changed (glyph, foreground or background colour as the
// terminal would show them), colours are set only where they change, and the cursor is moved
// only where the next changed cell is not the one the terminal writes next anyway. The frame
// is bracketed by synchronized output (CSI ? 2026 h/l), unless told not to, so a terminal that
// knows it never shows half a frame. Colours come from the DAC entries the attribute palette
// selects, so a palette change repaints every cell in a colour it touches; in the terminal's
// own palette (terminal_palette.h) it changes palette entries instead and repaints nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/machine.h"
#include "console/vga_palette.h"

namespace terminal {

using console::Display;
using console::Palette;
using console::TextPage;

enum class ColourMode {
    true_colour,  // SGR 38;2 / 48;2 with the DAC's colours
    xterm_256,    // nearest of the 6x6x6 cube and the grey ramp (entries 16-255)
    ansi_16,      // nearest of the 16 ANSI colours, SGR 30-37/90-97 and 40-47/100-107
    // The 16 indexed colours as ansi_16, text colour c as ansi_of_text_colour(c), with the
    // terminal's palette entries set to the DAC's colours (render_palette) in the frame.
    terminal_palette,
};

// COLORTERM "truecolor" or "24bit" (any case), or a TERM naming "direct", "truecolor" or "24bit",
// gives true colour; a TERM naming "256color" gives 256 colours; anything else (the Linux console,
// "dumb", unset) gives the 16 colours every colour terminal has.
ColourMode choose_colour_mode(std::string_view colorterm, std::string_view term);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

using console::dac_component_8bit;

// Text colour 0..15 as the DAC currently shows it.
Rgb text_colour_rgb(const Palette& dac, int colour);

// The xterm 256-colour entry (16..255) nearest to a colour. Entries 0..15 are left out: terminals
// let users redefine them.
std::uint8_t nearest_xterm_256(Rgb colour);

// The ANSI colour (0..15 in ANSI order: black, red, green, yellow, blue, magenta, cyan, white,
// then the bright ones) nearest to a colour, measured against the VGA's own 16 colours, so each
// PC colour lands on its ANSI counterpart (brown on yellow) whatever the terminal's theme.
std::uint8_t nearest_ansi_16(Rgb colour);

// The ANSI colour a PC text colour stands for (the PC swaps red and blue).
constexpr std::uint8_t ansi_of_text_colour(int colour) {
    constexpr std::array<std::uint8_t, 8> low = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<std::uint8_t>(low[static_cast<unsigned>(colour) & 7U] | (colour & 8));
}

// Everything that decides what the display looks like at one moment.
struct DisplayState {
    TextPage text_page{};
    Palette dac{};
    bool bright_background = false;
    bool blink_visible = true;  // blink phase: blinking cells show their glyph
    int cursor_column = 1;      // 1-based
    int cursor_row = 1;
    bool cursor_visible = false;  // shown and on the page
};

DisplayState display_state(const Display& display, bool blink_visible);

// True when some cell looks different in the two blink phases.
bool has_blinking_cells(const DisplayState& state);

struct RenderOptions {
    // Bracket the output by synchronized output: for terminals that report mode 2026.
    bool synchronized_output = true;
};

// The bytes that take a terminal showing `previous` to showing `current`. With no previous
// state (nullptr) the screen is cleared and drawn whole, auto-wrap is switched off and the
// cursor hidden first; nothing changed gives no bytes at all.
std::string render_frame(const DisplayState* previous, const DisplayState& current, ColourMode mode,
                         const RenderOptions& options = {});

// How many cells render_frame repaints for this change (all of them without a previous state).
std::size_t changed_cell_count(const DisplayState* previous, const DisplayState& current, ColourMode mode);

// Shown instead of the page while the terminal is smaller than the page.
std::string render_size_notice(int columns, int rows, const RenderOptions& options = {});

}  // namespace terminal
