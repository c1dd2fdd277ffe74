#pragma once

// What DOS keeps for the running program that the file services touch.

#include <cstdint>
#include <string>

namespace console {

struct DosState {
    std::string program_path;    // the running program's own file
    std::uint8_t io_result = 0;  // result of the last file operation, kept until taken
};

}  // namespace console
