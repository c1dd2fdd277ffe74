#pragma once

// The entry of a program that runs in a window.

#include <string_view>

#include "console/program_run.h"
#include "posix/result.h"

namespace window {

// Runs the program on a machine shown in a window, scaled as TEXTDECK_SCALING says ("integer",
// the default, or "4:3"), and returns its exit status as the terminal's entry does. A problem,
// SDL's reason or the font's, when no window can be opened; the program has not run then. The
// title names the presentation: presentation_name, or else the one the program's name tail names.
posix::Result<int> run_in_window(const console::Program& program, std::string_view presentation_name = {});

}  // namespace window
