#pragma once

#include <cstdint>

namespace console {

// Ends the program from wherever it stands: the break key, an error stop or a plain stop.
// Only the program's entry (and tests) catch it; the exit status is carried along.
struct ProgramEnd {
    int status;
};

}  // namespace console
