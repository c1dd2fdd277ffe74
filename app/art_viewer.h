#pragma once

// The player as textdeck-make show runs it: one screen in the viewer, left by one key. A
// presentation's viewer is left by Esc or Enter, for its menu; here the program ends once it is
// left, and q is a key for leaving too, as viewers of single files have it.

#include <string>
#include <string_view>

#include "console/machine.h"

namespace app {

// The player's option for it: "textdeck --view-art NAME". Without it the player takes no
// arguments: its presentation is named by the tail of its own file.
inline constexpr std::string_view view_art_option = "--view-art";

// The presentation named name, in the current directory, as the player starts it, with its intro
// screen in the viewer, then ended as the player ends; q and Q are Esc meanwhile.
void view_art(console::Machine& machine, const std::string& name);

}  // namespace app
