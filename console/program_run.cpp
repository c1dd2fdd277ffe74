#include "console/program_run.h"

#include "console/program_end.h"

namespace console {

int run_program(FrontEnd& front_end, const Program& program, const char* program_path) {
    Machine machine(front_end);
    // The running program's own file by default, even once it is removed or replaced
    // (textdeck-make play removes its copy as soon as the player has started): the player reads
    // its name tail there.
    machine.dos.program_path = program_path;
    int status = 0;
    try {
        program(machine);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    front_end.finish(machine.display, status);
    return status;
}

}  // namespace console
