#pragma once

// The entry of a program that runs on the real terminal.

#include "console/program_run.h"

namespace terminal {

// Runs the program on a machine shown on the terminal, with the running program's own path
// set, and gives the terminal back however it ends. Returns the exit status: 0 after a normal
// return, else the one its ProgramEnd carries.
int run_in_terminal(const console::Program& program);

}  // namespace terminal
