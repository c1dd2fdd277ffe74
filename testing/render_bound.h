#pragma once

// A yardstick for the terminal renderer: the bytes a frame needs at the least, counted by simple
// rules that no way of writing the frame can beat by much.
//
// - A frame that changes nothing costs nothing. Any other costs the synchronized output
//   brackets; a first frame also its clear (cursor hidden, auto-wrap off, colours reset, screen
//   erased, scroll region reset), after which the screen is blanks in the default colours.
// - In the terminal's palette, each of its 16 entries whose colour changes (every one on a first
//   frame) costs its OSC 4 in the rgb:RR/GG/BB form with ST, the form every terminal that lets
//   its palette be set knows; the cells' colours are the entries' indexes, whatever the DAC.
// - Each changed cell costs its glyph's UTF-8 bytes. A run of changed blanks in one background
//   (with the unchanged ones of that background among them) costs the fewer of its spaces and
//   an erase (CSI n X).
// - Colours cost the shortest SGR for those that differ from the last cell written (a blank
//   needs only its background), starting from the terminal's colours before the frame.
// - Between runs the cursor costs the cheapest move: absolute, relative, CR and LF, or writing
//   the cells on the way again (as if their colours always fitted); after an erase, from its
//   start or its end.
// - A band of rows may be scrolled first: the default background (SGR 0, as if it kept the
//   foreground) unless it is set, the band's scroll region, one delete or insert line and the
//   region's reset (the cursor then at home); the rows that come in are blanks in the default
//   background, for a scroll-in in a page colour would colour the terminal's columns right of
//   the page. Every band and distance that puts some row right is tried.
// - A visible cursor costs its move at the end and, when cells were drawn or it was hidden,
//   hiding and showing.

#include <cstddef>

#include "terminal/terminal_renderer.h"

namespace testing_support {

// The bound for the frame that takes a terminal in state `start` (its colours and cursor; none
// known for a first frame) from `before` (none: a first frame) to `after`.
std::size_t frame_byte_bound(const terminal::DisplayState* before, const terminal::DisplayState& after,
                             terminal::ColourMode mode, const terminal::TerminalState& start);

}  // namespace testing_support
