#include "terminal/terminal_run.h"

#include "console/program_end.h"
#include "terminal/terminal_front_end.h"

namespace terminal {

int run_in_terminal(void (*program)(Machine&)) {
    TerminalFrontEnd front_end;
    console::Machine machine(front_end);
    // The running program's own file even once it is removed or replaced (textdeck-make play
    // removes its copy as soon as the player has started): the player reads its name tail there.
    machine.dos.program_path = "/proc/self/exe";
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
