#pragma once

// The screen viewer: one screen image of the presentation on the text page, on its own or in
// the frame's text window, scrolled by line and by page, optionally revealed line by line
// first, with the palette faded in and out around it.

#include <cstdint>
#include <string_view>

#include "console/machine.h"
#include "player/player.h"

namespace player {

// Shows the screen from start to end until Enter or Esc; leaves the page cleared. Item number 0
// (the intro and exit screens) has no title or subtitle: the frame shows its own content there.
void view_screen(console::Machine& machine, Player& player, std::uint8_t item_number, std::int32_t start,
                 std::int32_t end, std::uint8_t framed, std::uint8_t auto_scroll, std::uint8_t fade_after);

// The frame screen, then the title and subtitle of item item_number of the current menu.
void draw_frame(console::Machine& machine, Player& player, std::uint8_t item_number);

// position / total x length segments filled, rounded half to even; a total of 0 fills the bar,
// as the whole screen is then on the page.
void draw_scroll_bar(console::Machine& machine, std::uint16_t position, std::uint16_t total, std::uint8_t length,
                     std::uint8_t column, std::uint8_t row, std::string_view filled, std::string_view empty);

// The number of filled segments of a bar.
std::uint8_t filled_segments(std::uint16_t position, std::uint16_t total, std::uint8_t length);

}  // namespace player
