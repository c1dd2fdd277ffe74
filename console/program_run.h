#pragma once

// A program run as this process on a front end.

#include "console/front_end.h"
#include "console/machine.h"

namespace console {

// Runs the program on a machine that the front end shows, with program_path as the path of its
// own file (by default the running program's), and has the front end finish however the program
// ends. Returns the exit status: 0 after a normal return, else the one its ProgramEnd carries.
int run_program(FrontEnd& front_end, void (*program)(Machine&), const char* program_path = "/proc/self/exe");

}  // namespace console
