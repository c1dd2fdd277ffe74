#pragma once

// The plain stop: one uncoloured line on standard output, then the end of the program with the
// code as exit status. It stands behind the file operations that are not checked ones, and
// behind a lack of memory.

#include <cstdint>

#include "console/machine.h"

namespace fileio {

// Where a stop was called from. std::source_location would do, but clang 14 cannot build
// libstdc++ 12's; these builtins, as default arguments, take the caller's place on both compilers.
struct CallSite {
    const char* file;
    unsigned line;

    static constexpr CallSite current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return {file, line};
    }
};

// Takes the pending result code; 0 returns, any other stops, naming where the caller stands.
void io_fatal_stop(console::Machine& machine, CallSite where = CallSite::current());

// Writes "Runtime error NNN at SSSS:OOOO." and a line end, where SSSS:OOOO identifies where.
[[noreturn]] void fatal_stop(console::Machine& machine, std::uint8_t code, CallSite where = CallSite::current());

}  // namespace fileio
