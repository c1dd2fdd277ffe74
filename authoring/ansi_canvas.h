#pragma once

// The image that ANSI art is drawn into: lines of 80 cells (or of the art's own width) from the top down to the lowest
// line reached. A line is either drawn, its cells stored, or wholly blank in one attribute with its cells not yet
// written: a new line is blank in attribute 7, and erasing whole lines only notes their attribute. So no sequence costs
// more than the lines it names and the cells it draws, whatever the coordinates it gives, and the cells are written
// once, at the end.
//
// Blanking a line blanks its first `blank_columns` cells, the columns art as narrow as its SAUCE
// width can reach; cells past them are never drawn and stay blanks in attribute 7.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "authoring/presentation_builder.h"
#include "console/screen_geometry.h"

namespace authoring {

class AnsiCanvas {
public:
    explicit AnsiCanvas(std::size_t blank_columns, std::size_t columns = console::screen_columns);

    std::size_t columns() const { return columns_; }

    std::size_t lines() const { return fills_.size(); }
    // Grows the image down to line `row` (from 0); lines added are blank in attribute 7.
    void reach(std::size_t row) {
        if (row >= fills_.size()) grow(row + 1);
    }
    // Cuts the image after its first `count` lines; clear() leaves none.
    void cut(std::size_t count);
    void clear() { fills_.clear(); }

    // On a line the image holds, at a column 0..columns() - 1. Cells are stored for every drawn character:
    // this is the one path that must stay cheap.
    void store(std::size_t row, std::size_t column, std::uint8_t character, std::uint8_t attribute) {
        if (fills_[row] != drawn) draw(row);
        std::uint8_t* cell = &cells_[(row * columns_ + column) * console::cell_bytes];
        cell[0] = character;
        cell[1] = attribute;
    }
    // Lines first..last - 1, which the image holds, become wholly blank.
    void blank_lines(std::size_t first, std::size_t last, std::uint8_t attribute);

    ScreenImage image() const;

private:
    static constexpr std::uint16_t drawn = 0x100;  // else the attribute of a blank line

    void grow(std::size_t lines);
    void draw(std::size_t row);  // writes a blank line's cells, so that one can be changed

    std::size_t columns_;
    std::size_t blank_columns_;
    std::vector<std::uint16_t> fills_;  // by line
    std::vector<std::uint8_t> cells_;   // 160 bytes a line, as far down as a line was drawn
};

}  // namespace authoring
