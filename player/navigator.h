#pragma once

// The menu navigator: the current menu's background with its items' labels over it, a
// selection moved with the cursor keys, and Enter carrying out the selected item's action.

#include "console/machine.h"
#include "player/player.h"

namespace player {

// Runs until the user quits: Esc in a top menu, or Enter on a quit item. A menu number that
// names no loaded menu is never entered: Esc toward one ends the loop like a top menu's Esc,
// an open_menu or back item toward one does nothing. A menu without items shows its background
// and obeys only Esc.
void run_menu(console::Machine& machine, Player& player);

// Paints the current menu's background (its first page at most) and fades in if the palette is
// dark. Without a loaded current menu the page stays cleared.
void draw_menu_background(console::Machine& machine, Player& player);

}  // namespace player
