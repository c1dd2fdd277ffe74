#pragma once

// A program run as this process on a front end.

#include <functional>

#include "console/front_end.h"
#include "console/machine.h"

namespace console {

// A program for a front end to run: the player, or a tool's own part of it.
using Program = std::function<void(Machine&)>;

// Runs the program on a machine that the front end shows, with program_path as the path of its
// own file (by default the running program's), and has the front end finish however the program
// ends. Returns the exit status: 0 after a normal return, else the one its ProgramEnd carries.
int run_program(FrontEnd& front_end, const Program& program, const char* program_path = "/proc/self/exe");

}  // namespace console
