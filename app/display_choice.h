#pragma once

// Which front end shows a program: the terminal, or a window where TEXTDECK_DISPLAY says
// "window" and this build has the window. The program itself never knows which.

#include <string>
#include <string_view>

#include "console/program_run.h"

namespace app {

enum class Display { terminal, window };

struct DisplayChoice {
    Display display = Display::terminal;
    std::string problem;  // why a value was not taken, when it was not
};

// From TEXTDECK_DISPLAY's value: empty (or unset) and "terminal" choose the terminal, "window"
// a window where one is built in; anything else the terminal, with a problem.
DisplayChoice choose_display(std::string_view value, bool window_built_in);

// The line on standard error that says why the terminal plays instead of what was asked for.
std::string terminal_instead_notice(std::string_view reason);

// Runs the program on the display TEXTDECK_DISPLAY chooses, on the terminal where no window can
// be opened, and returns its exit status. presentation_name titles the window where it is not
// the one the program's name tail names.
int run_on_display(const console::Program& program, std::string_view presentation_name = {});

}  // namespace app
