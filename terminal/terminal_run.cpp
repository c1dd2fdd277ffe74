#include "terminal/terminal_run.h"

#include "console/program_run.h"

#include "terminal/terminal_front_end.h"

namespace terminal {

int run_in_terminal(const console::Program& program) {
    TerminalFrontEnd front_end;
    return console::run_program(front_end, program);
}

}  // namespace terminal
