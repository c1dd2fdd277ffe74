#pragma once

// Which of SDL's video drivers may carry the window. Where no display answers, SDL falls back to
// drivers that draw into memory ("offscreen", "dummy"): a window there is one nobody can see, and
// the player would wait for keys that never come. Those drivers are taken only when asked for.

#include <string_view>

namespace window {

// Whether the driver SDL chose shows a window. named_drivers is SDL_VIDEODRIVER's value (empty
// when unset): SDL's comma-separated list of driver names, in any letter case.
bool driver_shows_window(std::string_view driver, std::string_view named_drivers);

}  // namespace window
