#include "window/window_run.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/program_run.h"
#include "posix/transfer.h"
#include "window/window_front_end.h"

namespace window {

namespace {

void say(const std::string& message) { posix::write_all(STDERR_FILENO, "textdeck: " + message + "\n"); }

Scaling chosen_scaling() {
    const char* name = std::getenv("TEXTDECK_SCALING");
    if (name == nullptr || *name == '\0') return Scaling::whole_multiple;
    if (const auto scaling = scaling_named(name)) return *scaling;
    say("TEXTDECK_SCALING=" + std::string(name) + " is neither \"integer\" nor \"4:3\": the picture is scaled by a " +
        "whole number.");
    return Scaling::whole_multiple;
}

}  // namespace

posix::Result<int> run_in_window(void (*program)(console::Machine&)) {
    std::string problem;
    std::optional<Picture> picture = vga_picture(problem);
    std::unique_ptr<WindowFrontEnd> front_end;
    if (picture) front_end = WindowFrontEnd::open(std::move(*picture), chosen_scaling(), problem);
    if (front_end == nullptr) return posix::Problem{problem};
    return console::run_program(*front_end, program);
}

}  // namespace window
