#include "player/driver.h"
#include "window/display_choice.h"

namespace {

void play(console::Machine& machine) {
    player::Player player;
    player::run_player(machine, player);
}

}  // namespace

// The player takes no arguments: its presentation is named by the tail of its own file.
int main() { return window::run_on_display(play); }
