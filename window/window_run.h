#pragma once

// The entry of a program that runs in a window.

#include <optional>
#include <string>

#include "console/machine.h"

namespace window {

// Runs the program on a machine shown in a window, scaled as TEXTDECK_SCALING says ("integer",
// the default, or "4:3"), and returns its exit status as the terminal's entry does. None, with
// the reason in `problem`, when no window can be opened; the program has not run then.
std::optional<int> run_in_window(void (*program)(console::Machine&), std::string& problem);

}  // namespace window
