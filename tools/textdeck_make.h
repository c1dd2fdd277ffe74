#pragma once

// textdeck-make: the authoring tool's commands.

#include <ostream>
#include <string>
#include <vector>

namespace tools {

// Runs the command line (without the program's own name); returns the exit status.
int textdeck_make(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The names of the commands, in the order the help lists them.
std::vector<std::string> command_names();

}  // namespace tools
