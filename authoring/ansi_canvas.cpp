#include "authoring/ansi_canvas.h"

#include <algorithm>

#include "console/screen_geometry.h"

namespace authoring {

namespace {

using console::cell_bytes;
constexpr std::uint8_t untouched = 0x07;

void write_blank_line(std::uint8_t* line, std::size_t columns, std::size_t blank_columns, std::uint8_t attribute) {
    for (std::size_t column = 0; column < columns; ++column) {
        line[column * cell_bytes] = ' ';
        line[column * cell_bytes + 1] = column < blank_columns ? attribute : untouched;
    }
}

}  // namespace

AnsiCanvas::AnsiCanvas(std::size_t blank_columns, std::size_t columns)
    : columns_(std::max<std::size_t>(columns, 1)), blank_columns_(std::min(blank_columns, columns_)) {}

void AnsiCanvas::grow(std::size_t lines) { fills_.resize(lines, untouched); }

void AnsiCanvas::cut(std::size_t count) {
    if (count < fills_.size()) fills_.resize(count);
}

void AnsiCanvas::draw(std::size_t row) {
    const std::size_t line_bytes = columns_ * cell_bytes;
    if (cells_.size() < (row + 1) * line_bytes) cells_.resize((row + 1) * line_bytes);
    write_blank_line(&cells_[row * line_bytes], columns_, blank_columns_, static_cast<std::uint8_t>(fills_[row]));
    fills_[row] = drawn;
}

void AnsiCanvas::blank_lines(std::size_t first, std::size_t last, std::uint8_t attribute) {
    std::fill(fills_.begin() + static_cast<std::ptrdiff_t>(first), fills_.begin() + static_cast<std::ptrdiff_t>(last),
              attribute);
}

ScreenImage AnsiCanvas::image() const {
    const std::size_t line_bytes = columns_ * cell_bytes;
    ScreenImage image(fills_.size() * line_bytes);
    for (std::size_t row = 0; row < fills_.size(); ++row) {
        std::uint8_t* line = &image[row * line_bytes];
        if (fills_[row] == drawn) {
            std::copy_n(&cells_[row * line_bytes], line_bytes, line);
        } else {
            write_blank_line(line, columns_, blank_columns_, static_cast<std::uint8_t>(fills_[row]));
        }
    }
    return image;
}

}  // namespace authoring
