#include "window/display_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "posix/transfer.h"
#include "terminal/terminal_run.h"
#include "window/window_run.h"

namespace window {

DisplayChoice choose_display(std::string_view value) {
    if (value.empty() || value == "terminal") return {Display::terminal, ""};
    if (value == "window") return {Display::window, ""};
    return {Display::terminal, "TEXTDECK_DISPLAY=" + std::string(value) + " is neither \"terminal\" nor \"window\""};
}

int run_on_display(void (*program)(console::Machine&)) {
    const char* value = std::getenv("TEXTDECK_DISPLAY");
    const DisplayChoice choice = choose_display(value == nullptr ? "" : value);
    if (!choice.problem.empty()) {
        posix::write_all(STDERR_FILENO, "textdeck: " + choice.problem + ": playing in the terminal.\n");
    }
    if (choice.display == Display::window) {
        std::string problem;
        if (const auto status = run_in_window(program, problem)) return *status;
        posix::write_all(STDERR_FILENO,
                         "textdeck: no window can be opened (" + problem + "): playing in the terminal.\n");
    }
    return terminal::run_in_terminal(program);
}

}  // namespace window
