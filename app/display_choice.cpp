/*
 * Picks a display from TEXTDECK_DISPLAY and runs the program on it. choose_display decides without
 * touching the environment, so it can be tested by itself; run_on_display reads the variable,
 * reports a refused value on standard error and falls back to the terminal whenever the window is
 * not to be had.
 */
#include "app/display_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "posix/transfer.h"
#include "terminal/terminal_run.h"
#if TEXTDECK_HAS_WINDOW
#include "window/window_run.h"
#endif

namespace app {

DisplayChoice choose_display(std::string_view value, bool window_built_in) {
    if (value.empty() || value == "terminal") return {Display::terminal, ""};
    if (value == "window") {
        if (!window_built_in) return {Display::terminal, "the window is not built in"};
        return {Display::window, ""};
    }
    // The comparison is exact, case included: "Window" ends here and is quoted back in the
    // problem.
    return {Display::terminal, "TEXTDECK_DISPLAY=" + std::string(value) + " is neither \"terminal\" nor \"window\""};
}

std::string terminal_instead_notice(std::string_view reason) {
    return "textdeck: " + std::string(reason) + ": playing in the terminal.\n";
}

int run_on_display(const console::Program& program, [[maybe_unused]] std::string_view presentation_name) {
    const char* value = std::getenv("TEXTDECK_DISPLAY");
    // getenv gives null for an unset variable, which a string_view cannot be built from; it is
    // treated as empty.
    const DisplayChoice choice = choose_display(value == nullptr ? "" : value, TEXTDECK_HAS_WINDOW);
    if (!choice.problem.empty()) {
        posix::write_all(STDERR_FILENO, terminal_instead_notice(choice.problem));
    }
#if TEXTDECK_HAS_WINDOW
    if (choice.display == Display::window) {
        const posix::Result<int> status = window::run_in_window(program, presentation_name);
        // A status means the program has already run in the window, so it must not run again
        // below. Without one, control falls through to the terminal.
        if (status) return status.value();
        posix::write_all(STDERR_FILENO, terminal_instead_notice("no window can be opened (" + status.problem() + ")"));
    }
#endif
    return terminal::run_in_terminal(program);
}

}  // namespace app
