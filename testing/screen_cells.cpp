#include "testing/screen_cells.h"

namespace testing_support {

namespace {

constexpr std::size_t line_bytes = 160;

}  // namespace

Cells cell(std::size_t column, std::size_t row, char character, std::uint8_t attribute) {
    return {row, column, column, character, attribute};
}

CellBytes expected_image(std::size_t lines, const std::vector<Cells>& runs) {
    CellBytes image(lines * line_bytes, ' ');
    for (std::size_t at = 1; at < image.size(); at += 2) image[at] = 0x07;
    for (const Cells& run : runs) {
        for (std::size_t column = run.first; column <= run.last; ++column) {
            const std::size_t at = (run.row - 1) * line_bytes + (column - 1) * 2;
            image.at(at) = static_cast<std::uint8_t>(run.character);
            image.at(at + 1) = run.attribute;
        }
    }
    return image;
}

std::string first_difference(const CellBytes& expected, const CellBytes& actual) {
    if (expected == actual) return {};
    if (expected.size() != actual.size()) {
        return std::to_string(expected.size() / line_bytes) + " lines expected, " +
               std::to_string(actual.size() / line_bytes) + " drawn";
    }
    for (std::size_t at = 0; at < expected.size(); at += 2) {
        if (expected[at] != actual[at] || expected[at + 1] != actual[at + 1]) {
            return "column " + std::to_string(at % line_bytes / 2 + 1) + ", row " +
                   std::to_string(at / line_bytes + 1) + ": expected " + std::to_string(expected[at]) + "/" +
                   std::to_string(expected[at + 1]) + ", got " + std::to_string(actual[at]) + "/" +
                   std::to_string(actual[at + 1]);
        }
    }
    return {};
}

}  // namespace testing_support
