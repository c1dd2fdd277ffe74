#pragma once

// Which front end shows a program: the terminal, or a window where TEXTDECK_DISPLAY says
// "window". The program itself never knows which.

#include <string>
#include <string_view>

#include "console/machine.h"

namespace window {

enum class Display { terminal, window };

struct DisplayChoice {
    Display display = Display::terminal;
    std::string problem;  // why a value was not taken, when it was not
};

// From TEXTDECK_DISPLAY's value: empty (or unset) and "terminal" choose the terminal, "window"
// a window; anything else the terminal, with a problem.
DisplayChoice choose_display(std::string_view value);

// Runs the program on the display TEXTDECK_DISPLAY chooses, on the terminal where no window can
// be opened, and returns its exit status.
int run_on_display(void (*program)(console::Machine&));

}  // namespace window
