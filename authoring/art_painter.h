#pragma once

// The cursor that character art (ANSI, PCBoard, Avatar, TundraDraw, plain text) moves and draws
// with, the way DOS art viewers draw: on a virtual screen as wide as the art says (80 columns
// when it says nothing) and unbounded downwards, of which the image keeps the first 80 columns.
// Choices where viewers differ:
// - A character stored in the last column wraps one of two ways (LineWrap): terminals leave the
//   cursor there with a pending wrap, which only the next character takes, to column 1 of the
//   next line, so a full line followed by CR LF takes one line; every move drops the pending
//   wrap. Art editors wrap at once, so the same CR LF ends a second, empty line.
// - LF moves to column 1 of the next line (a lone LF works as CR LF); TAB moves to the next
//   multiple-of-8 column, at most to the last column, storing nothing.
// - Erasing stores blanks in the current attribute with bit 7 cleared unless iCE colours are on:
//   a blinking blank looks like a plain one, a bright background does not.
// - Nothing is drawn below line 65535, the longest screen the player can scroll.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "authoring/ansi_canvas.h"
#include "authoring/art_import.h"

namespace authoring {

// The colours characters are drawn in: an ANSI terminal's rendition, which the formats that
// set a PC attribute byte set whole.
struct Pen {
    std::uint8_t foreground = 7;  // 0-15
    std::uint8_t background = 0;  // 0-15
    bool bold = false;            // adds 8 to the foreground
    bool blink = false;           // sets attribute bit 7 (blink, or a bright background)
    bool inverse = false;         // swaps the colours, not their intensities

    std::uint8_t attribute() const;
    void set_attribute(std::uint8_t attribute);
};

// The columns a canvas keeps of art `width` wide.
std::size_t kept_columns(std::size_t width, ArtWidth kept);

// The art drawn on a canvas, with warnings for what lay past its edges (art wider than the 80
// columns, deeper than the 65535 lines it keeps).
ArtImport finished_art(const AnsiCanvas& canvas, std::optional<Sauce> sauce, std::size_t width, bool too_wide,
                       bool too_deep);

enum class LineWrap {
    pending,    // as terminals, whose captures are art too
    immediate,  // as art editors (PabloDraw, Moebius)
};

class ArtPainter {
public:
    ArtPainter(std::size_t width, bool ice_colours, LineWrap wrap = LineWrap::pending,
               ArtWidth kept = ArtWidth::screen);

    std::size_t width() const { return width_; }
    bool ice_colours() const { return ice_colours_; }
    std::size_t row() const { return row_; }  // from 0
    std::size_t column() const { return column_; }

    Pen pen;

    // Cursor moves stop at the edges: column 0..width - 1, row 0..65535 (below the image's reach).
    void move_to(std::size_t row, std::size_t column);
    void carriage_return() { move_to(row_, 0); }
    void line_feed() { move_to(row_ + 1, 0); }
    void tab() { move_to(row_, (column_ / 8 + 1) * 8); }
    // A pending wrap takes effect: the cursor goes to column 1 of the next line.
    void take_pending_wrap() {
        if (pending_wrap_) move_to(row_ + 1, 0);
    }

    // Stores a character at the cursor in the pen's attribute and moves on.
    void put(std::uint8_t character);

    // Blanks columns from..to - 1 of a line in the pen's erase attribute.
    void blank(std::size_t row, std::size_t from, std::size_t to);
    // The ANSI erases: 0 from the cursor on, 1 up to it, 2 all of the line or the display. The
    // display's 0 and 2 drop what lies below rather than fill it, as the screen below has no
    // end; 2 homes the cursor. False for another mode.
    bool erase_line(unsigned mode);
    bool erase_display(unsigned mode);
    // `rows` lines of `columns` cells from the cursor, which stays, all `character` in `attribute`.
    void fill(std::size_t rows, std::size_t columns, std::uint8_t character, std::uint8_t attribute);

    // Codes that draw many cells from a few bytes (repeats, fills, advances) ask first: in all
    // they draw at most `most_repeated_cells`, a dozen of the largest images, so that no file
    // makes its reading slow. False, and a warning at the end, once they have had them.
    static constexpr std::size_t most_repeated_cells = std::size_t{1} << 26;
    bool may_repeat(std::size_t cells);

    // The image, with warnings for what lay past the image's edges.
    ArtImport finish(std::optional<Sauce> sauce) &&;

private:
    std::uint8_t blank_attribute() const;
    void store(std::size_t row, std::size_t column, std::uint8_t character, std::uint8_t attribute);

    std::size_t width_;
    bool ice_colours_;
    LineWrap wrap_;
    AnsiCanvas canvas_;
    std::size_t row_ = 0;  // max_lines when the cursor has gone below the image's reach
    std::size_t column_ = 0;
    bool pending_wrap_ = false;
    std::size_t repeated_cells_ = 0;
    Oddity wide_cells_;
    Oddity deep_cells_;
    Oddity too_many_repeats_;
};

}  // namespace authoring
