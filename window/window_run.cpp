#include "window/window_run.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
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

// The presentation the program's name tail names (its file's last 21 bytes: a length byte and up
// to 20 characters); empty for a program that names none.
std::string tail_name(const char* program_path) {
    constexpr std::streamoff tail_size = 21;
    std::ifstream program(program_path, std::ios::binary);
    std::array<char, tail_size> tail{};
    program.seekg(-tail_size, std::ios::end);
    if (!program.read(tail.data(), tail_size)) return "";
    const auto length = static_cast<unsigned char>(tail[0]);
    if (length == 0 || length >= tail_size) return "";
    return std::string(tail.data() + 1, length);
}

// "DEMO.DAT — textdeck", after the presentation's name; "textdeck" without one.
std::string window_title(std::string name) {
    if (name.empty()) return "textdeck";
    // The title is UTF-8; a name is plain ASCII but for a rare byte of code page 437.
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return name + " \u2014 textdeck";
}

}  // namespace

posix::Result<int> run_in_window(const console::Program& program, std::string_view presentation_name) {
    std::string problem;
    std::optional<Picture> picture = vga_picture(problem);
    const std::string title =
        window_title(presentation_name.empty() ? tail_name("/proc/self/exe") : std::string(presentation_name));
    std::unique_ptr<WindowFrontEnd> front_end;
    if (picture) front_end = WindowFrontEnd::open(std::move(*picture), chosen_scaling(), title, problem);
    if (front_end == nullptr) return posix::Problem{problem};
    return console::run_program(*front_end, program);
}

}  // namespace window
