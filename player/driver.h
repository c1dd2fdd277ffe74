#pragma once

// The whole life of the player: start-up, the intro screen, the menu loop, the exit screen and
// shut-down.

#include "console/machine.h"
#include "player/player.h"

namespace player {

// The player as a program for an entry to run on its front end: run_player with a fresh Player.
void play(console::Machine& machine);
void run_player(console::Machine& machine, Player& player);
// All of run_player after the name tail, for a caller that names the presentation file itself
// (player.data_file_name), as the snapshot tool does.
void run_presentation(console::Machine& machine, Player& player);
// run_presentation without the menus: the intro screen alone, then shut-down, for a caller that
// shows one screen and ends once the viewer is left (textdeck-make show).
void run_intro_alone(console::Machine& machine, Player& player);
// The exit screen, then the machine's state given back as it was before the menus.
void shut_down(console::Machine& machine, Player& player);
// Frees every item, then its menu.
void release_presentation(Player& player);

}  // namespace player
