#pragma once

// What the emulated display shows, turned into the bytes that make a terminal show the same.
// Everything here is pure: the same states always give the same bytes.
//
// A frame sends only what the eye can see change. A blank (a space, or any glyph in its own
// background colour) differs from another blank only by its background, so it is written as a
// space with only the background set. Where a band of rows shows the rows of the last frame
// moved up or down, the terminal scrolls the band itself (a scroll region, insert or delete
// line, the rows that come in blank in the default background) and only the rows that came in
// and what else changed are written, when that is fewer bytes than writing the cells that
// changed. Colours are set only where they change, runs of blanks in one colour may be erased
// instead of written, and the cursor takes the cheapest way to the next cell (absolute, relative,
// CR and LF, or over a few unchanged cells written again). The terminal's colours, cursor and
// palette are remembered from frame to frame in a TerminalState. The frame is bracketed by
// synchronized output (CSI ? 2026 h/l), unless told not to, so a terminal that knows it never
// shows half a frame. Colours come from the DAC entries the attribute palette selects, so a
// palette change repaints every cell in a colour it touches; in the terminal's own palette
// (terminal_palette.h) it changes palette entries instead and repaints nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/machine.h"
#include "console/vga_colour.h"
#include "console/vga_palette.h"
#include "transcript/sgr.h"

namespace terminal {

using console::Display;
using console::Palette;
using console::TextPage;

// Colours as the VGA shows them, from the one conversion every front end shares, and the ANSI
// colour a PC text colour stands for.
using console::ansi_of_text_colour;
using console::dac_component_8bit;
using console::Rgb;
using console::text_colour_rgb;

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

// The xterm 256-colour entry (16..255) nearest to a colour. Entries 0..15 are left out: terminals
// let users redefine them.
std::uint8_t nearest_xterm_256(Rgb colour);

// The ANSI colour (0..15 in ANSI order: black, red, green, yellow, blue, magenta, cyan, white,
// then the bright ones) nearest to a colour, measured against the VGA's own 16 colours, so each
// PC colour lands on its ANSI counterpart (brown on yellow) whatever the terminal's theme. By
// components, as nearest_xterm_256 measures (console::ColourDistance says why).
std::uint8_t nearest_ansi_16(Rgb colour);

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

// True when some cell looks different in the two blink phases (a blinking blank does not).
bool has_blinking_cells(const DisplayState& state);

// A colour as the terminal is told it: 0xRRGGBB in true colour, else the palette index; or the
// terminal's own default, or not known.
using TerminalColour = std::uint32_t;
inline constexpr TerminalColour default_colour = 0xFFFFFFFEU;
inline constexpr TerminalColour unknown_colour = 0xFFFFFFFFU;

// How one cell looks. A blank is a space with unknown_colour as its foreground: any will do.
struct CellLook {
    char32_t glyph = U' ';
    TerminalColour foreground = unknown_colour;
    TerminalColour background = default_colour;
    bool blank() const { return foreground == unknown_colour; }
    bool operator==(const CellLook&) const = default;
};

inline constexpr std::size_t page_cells = console::text_page_bytes / console::cell_bytes;
using PageLooks = std::array<CellLook, page_cells>;

// Every cell of the page as the terminal should show it.
PageLooks page_looks(const DisplayState& state, ColourMode mode);

struct RenderOptions {
    // Bracket the output by synchronized output: for terminals that report mode 2026.
    bool synchronized_output = true;
};

// What the terminal shows and where its cursor and colours stand after the frames sent so far,
// as far as they tell. A front end keeps one per terminal and marks it unknown when it can no
// longer know, after a resize or a stop and continue: the next frame then clears the screen and
// draws it whole.
struct TerminalState {
    bool known = false;  // false: nothing below is known (but background_colour_erase)
    PageLooks shown{};
    TerminalColour foreground = unknown_colour;  // the colours SGR last set
    TerminalColour background = unknown_colour;
    int cursor_column = 0;  // 1-based; 0: not known (past the page's last column)
    int cursor_row = 0;
    bool cursor_visible = false;
    // In ColourMode::terminal_palette, the DAC whose colours the terminal's 16 palette entries were
    // last set to (render_palette); none: not set by a frame yet.
    std::optional<Palette> palette{};
    // Erases (ECH) fill with the current background (BCE), as in all common terminals but GNU
    // screen without "defbce on".
    bool background_colour_erase = true;
};

// The bytes that take the terminal from its state to showing `current`, and its state after
// them. Without a known state the screen is cleared and drawn whole, auto-wrap is switched off,
// the scroll region reset and the cursor hidden first; nothing changed gives no bytes at all. In
// the terminal's palette the entries whose colour changed come first, every entry on a first
// frame.
std::string render_frame(TerminalState& terminal, const DisplayState& current, ColourMode mode,
                         const RenderOptions& options = {});

// The same for a terminal that shows `previous` (none: not known) with its colours not known and
// its cursor at the previous state's visible cursor (and in the terminal's palette, that palette
// set to the previous state's DAC).
std::string render_frame(const DisplayState* previous, const DisplayState& current, ColourMode mode,
                         const RenderOptions& options = {});

// How many cells look different (all of them without a previous state).
std::size_t changed_cell_count(const DisplayState* previous, const DisplayState& current, ColourMode mode);

// Shown instead of the page while the terminal is smaller than the page: the size needed and the
// size there is, and how to go on (so many columns wider and rows taller) or leave (Ctrl-C),
// shortened for a terminal too small for all of it; never past its edges.
std::string render_size_notice(int columns, int rows, const RenderOptions& options = {});

}  // namespace terminal
