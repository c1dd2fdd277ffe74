#pragma once

// Screen images described as runs of cells, and compared cell by cell, for tests of what art
// readers draw: an image is lines of 80 cells, each a character and an attribute byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using CellBytes = std::vector<std::uint8_t>;

// Cells first..last of one line (1-based) holding one character in one attribute.
struct Cells {
    std::size_t row, first, last;
    char character;
    std::uint8_t attribute;
};
Cells cell(std::size_t column, std::size_t row, char character, std::uint8_t attribute = 0x07);

// `lines` lines of blanks in attribute 7 with the runs drawn over them.
CellBytes expected_image(std::size_t lines, const std::vector<Cells>& runs);

// The first cell where two images differ, or how their sizes differ; empty when they are equal.
std::string first_difference(const CellBytes& expected, const CellBytes& actual);

}  // namespace testing_support
