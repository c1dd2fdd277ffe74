#pragma once

// Where a menu item's label may start, and what the player makes of a place off the 80 x 25
// page. The label is written at the cursor like any console text: a character off the page is
// not stored, but the cursor moves on as it does on the page, so that one written past column
// 80 sends the next to column 1 of the next row, and a line feed below row 25 scrolls the whole
// page up a row.

#include <cstdint>
#include <optional>
#include <string>

namespace authoring {

// nullopt for a label that starts on the page; otherwise what the player does with it, as a
// phrase beginning "the label at column C, row R starts ...".
std::optional<std::string> off_page_label(std::uint8_t column, std::uint8_t row);

}  // namespace authoring
