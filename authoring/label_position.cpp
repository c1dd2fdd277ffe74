#include "authoring/label_position.h"

#include "console/screen_geometry.h"

namespace authoring {

std::optional<std::string> off_page_label(std::uint8_t column, std::uint8_t row) {
    constexpr int columns = console::screen_columns;
    constexpr int rows = console::screen_rows;
    const std::string label =
        "the label at column " + std::to_string(column) + ", row " + std::to_string(row) + " starts ";
    const std::string bottom_row = "row " + std::to_string(rows) + ", after scrolling the whole page up a row";
    // Past the right edge the cursor wraps at once, whichever row it is on.
    if (column > columns) {
        return label + "right of the page (columns 1.." + std::to_string(columns) +
               "): the player drops its first character and draws the rest from column 1 of " +
               (row < rows ? "row " + std::to_string(row + 1) : bottom_row);
    }
    if (row == 0) {
        return label + "above the page (rows 1.." + std::to_string(rows) +
               "): the player draws nothing of it there; only what runs past column " + std::to_string(columns) +
               " or follows a |NL reaches the page, from column 1 of row 1";
    }
    if (row > rows) {
        return label + "below the page (rows 1.." + std::to_string(rows) +
               "): the player draws nothing of it there; what runs past column " + std::to_string(columns) +
               " or follows a |NL is drawn from column 1 of " + bottom_row;
    }
    if (column == 0) {
        return label + "left of the page (columns 1.." + std::to_string(columns) +
               "): the player drops its first character and draws the rest from column 1";
    }
    return std::nullopt;
}

}  // namespace authoring
