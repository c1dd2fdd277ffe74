#include "terminal/terminal_run.h"

#include <unistd.h>

#include <array>

#include "console/program_end.h"
#include "terminal/terminal_front_end.h"

namespace terminal {

namespace {

std::string own_path() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    return std::string(path.data(), static_cast<std::size_t>(length));
}

}  // namespace

int run_in_terminal(void (*program)(Machine&)) {
    TerminalFrontEnd front_end;
    console::Machine machine(front_end);
    machine.dos.program_path = own_path();
    int status = 0;
    try {
        program(machine);
    } catch (const console::ProgramEnd& end) {
        status = end.status;
    }
    front_end.finish(machine.display, status);
    return status;
}

}  // namespace terminal
