#pragma once

// Copies of screen images from the presentation file straight into the text page.

#include <cstddef>
#include <cstdint>

#include "console/machine.h"
#include "player/player.h"

namespace player {

// The bytes a range holds: 0 when its end lies before its start.
std::int64_t range_size(const ScreenRange& range);

// Copies a range that is meant to fill the page from its top (a menu background, the frame
// screen). Only its first page can ever be seen, so no more than that is read.
void copy_page_range(console::Machine& machine, Player& player, const ScreenRange& range);

}  // namespace player
