#pragma once

// The plain stop: one uncoloured line on standard output, then the end of the program with the
// code as exit status. It stands behind the file operations that are not checked ones, and
// behind a lack of memory.

#include <cstdint>
#include <source_location>

#include "console/machine.h"

namespace fileio {

// Takes the pending result code; 0 returns, any other stops, naming where the caller stands.
void io_fatal_stop(console::Machine& machine, std::source_location where = std::source_location::current());

// Writes "Runtime error NNN at SSSS:OOOO." and a line end, where SSSS:OOOO identifies where.
[[noreturn]] void fatal_stop(console::Machine& machine, std::uint8_t code,
                             std::source_location where = std::source_location::current());

}  // namespace fileio
