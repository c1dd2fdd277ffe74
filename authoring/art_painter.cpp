#include "authoring/art_painter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/screen_geometry.h"

namespace authoring {

namespace {

constexpr auto image_columns = static_cast<std::size_t>(console::screen_columns);
constexpr std::size_t max_lines = console::max_screen_lines;

}  // namespace

std::uint8_t Pen::attribute() const {
    unsigned front = foreground | (bold ? 8U : 0U);
    unsigned back = background | (blink ? 8U : 0U);
    if (inverse) {
        const unsigned swapped = (front & 8U) | (back & 7U);
        back = (back & 8U) | (front & 7U);
        front = swapped;
    }
    return static_cast<std::uint8_t>((back << 4) | front);
}

void Pen::set_attribute(std::uint8_t attribute) {
    foreground = attribute & 0x0F;
    background = (attribute >> 4) & 0x07;
    blink = (attribute & 0x80) != 0;
    bold = inverse = false;
}

ArtPainter::ArtPainter(std::size_t width, bool ice_colours, LineWrap wrap, ArtWidth kept)
    : width_(std::max<std::size_t>(width, 1)),
      ice_colours_(ice_colours),
      wrap_(wrap),
      canvas_(width_, kept_columns(width_, kept)) {}

std::uint8_t ArtPainter::blank_attribute() const {
    return ice_colours_ ? pen.attribute() : static_cast<std::uint8_t>(pen.attribute() & 0x7F);
}

void ArtPainter::move_to(std::size_t row, std::size_t column) {
    row_ = std::min(row, max_lines);
    column_ = std::min(column, width_ - 1);
    pending_wrap_ = false;
}

void ArtPainter::put(std::uint8_t character) {
    if (pending_wrap_) move_to(row_ + 1, 0);
    store(row_, column_, character, pen.attribute());
    if (column_ + 1 < width_) {
        ++column_;
    } else if (wrap_ == LineWrap::immediate) {
        move_to(row_ + 1, 0);
    } else {
        pending_wrap_ = true;
    }
}

// Grows the image down to the cell's line; nothing past the image's edges.
void ArtPainter::store(std::size_t row, std::size_t column, std::uint8_t character, std::uint8_t attribute) {
    if (row >= max_lines) return deep_cells_.note();
    canvas_.reach(row);
    if (column >= canvas_.columns()) return wide_cells_.note();
    canvas_.store(row, column, character, attribute);
}

// A whole line at once, so that far erases cost the lines they name, not their cells.
void ArtPainter::blank(std::size_t row, std::size_t from, std::size_t to) {
    if (row >= max_lines) return deep_cells_.note();
    canvas_.reach(row);
    to = std::min(to, canvas_.columns());
    if (from == 0 && to >= std::min(width_, canvas_.columns()))
        return canvas_.blank_lines(row, row + 1, blank_attribute());
    for (std::size_t column = from; column < to; ++column) canvas_.store(row, column, ' ', blank_attribute());
}

bool ArtPainter::erase_line(unsigned mode) {
    switch (mode) {
    case 0:
        blank(row_, column_, width_);
        return true;
    case 1:
        blank(row_, 0, column_ + 1);
        return true;
    case 2:
        blank(row_, 0, width_);
        return true;
    default:
        return false;
    }
}

bool ArtPainter::erase_display(unsigned mode) {
    switch (mode) {
    case 0:
        blank(row_, column_, width_);
        canvas_.cut(row_ + 1);
        return true;
    case 1:
        // The cursor is never below max_lines, so every line above it can be drawn.
        if (row_ > 0) {
            canvas_.reach(row_ - 1);
            canvas_.blank_lines(0, row_, blank_attribute());
        }
        blank(row_, 0, column_ + 1);
        return true;
    case 2:
        canvas_.clear();
        move_to(0, 0);
        return true;
    default:
        return false;
    }
}

void ArtPainter::fill(std::size_t rows, std::size_t columns, std::uint8_t character, std::uint8_t attribute) {
    const std::size_t last_row = std::min(row_ + rows, max_lines + 1);
    const std::size_t last_column = std::min(column_ + columns, width_);
    for (std::size_t row = row_; row < last_row; ++row) {
        for (std::size_t column = column_; column < last_column; ++column) store(row, column, character, attribute);
    }
}

bool ArtPainter::may_repeat(std::size_t cells) {
    if (cells > most_repeated_cells - std::min(repeated_cells_, most_repeated_cells)) {
        too_many_repeats_.note();
        return false;
    }
    repeated_cells_ += cells;
    return true;
}

ArtImport ArtPainter::finish(std::optional<Sauce> sauce) && {
    ArtImport result = finished_art(canvas_, std::move(sauce), width_, wide_cells_.count > 0, deep_cells_.count > 0);
    result.ice_colours = ice_colours_;
    if (too_many_repeats_.count > 0) {
        result.warnings.push_back("the art's repeats and fills would draw more than " +
                                  std::to_string(most_repeated_cells) + " cells; " +
                                  std::to_string(too_many_repeats_.count) + " of them are dropped");
    }
    return result;
}

std::size_t kept_columns(std::size_t width, ArtWidth kept) {
    return kept == ArtWidth::own ? std::min(width, most_art_columns) : image_columns;
}

ArtImport finished_art(const AnsiCanvas& canvas, std::optional<Sauce> sauce, std::size_t width, bool too_wide,
                       bool too_deep) {
    ArtImport result;
    result.lines = canvas.lines();
    result.columns = canvas.columns();
    result.own_columns = width;
    result.image = canvas.image();
    result.sauce = std::move(sauce);
    if (too_wide) {
        result.warnings.push_back("the art is " + std::to_string(width) + " columns wide; what lies past column " +
                                  std::to_string(canvas.columns()) + " is dropped");
    }
    if (too_deep) {
        result.warnings.push_back("the art runs past line " + std::to_string(max_lines) +
                                  "; what lies below is dropped");
    }
    return result;
}

}  // namespace authoring
