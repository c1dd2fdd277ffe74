#pragma once

// Standard output, apart from the console: where the plain stop's line and the player's notes
// go. A front end shows it as it sees fit (at once on a stream, after the screen is given back).

#include <string_view>

#include "console/machine.h"

namespace console {

inline void write_standard_output(Machine& machine, std::string_view bytes) {
    machine.front_end->standard_output_written(bytes);
}

}  // namespace console
