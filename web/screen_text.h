#pragma once

// The text of the page for those who cannot see the canvas: each row's characters in Unicode as
// the PC shows them (code page 437), and the selected menu item, found from the page alone, for
// the front end never knows what a menu is.
//
// The selected item: a menu shows its selection by drawing one item's row unlike the others, so
// a change of two to four rows that leaves the rest of the page as it was is looked at in the
// first column where any of those rows changed. The selected item is the one changed row whose
// cell there (character and attribute) is in no unchanged row at that column, while every other
// changed row's cell is in some unchanged row (it looks like the items that are not selected).
// What is announced is its run of cells from that column with the cell's attribute, trimmed.
// Any other change announces nothing.

#include <optional>
#include <string>

#include "console/machine.h"

namespace web {

// The rows, 25 of them, each without its trailing blanks, joined by "\n".
std::string screen_text(const console::TextPage& page);

// The selected item's text after the page changed from `before` to `after`, or nothing.
std::optional<std::string> selected_item(const console::TextPage& before, const console::TextPage& after);

}  // namespace web
