#pragma once

// The numbered, coloured error line of a failed checked file operation.

#include <cstdint>
#include <string_view>

#include "console/machine.h"

namespace fileio {

// A non-zero code is reported, and with halt ends the program; returns whether it was reported.
bool check_io(console::Machine& machine, std::uint8_t code, bool halt);

// Writes "(code) -" and the code's message at the cursor; a code without a message leaves the
// line unended. With halt, ends the program with the code as exit status.
void report_io_error(console::Machine& machine, std::uint8_t code, bool halt);

// The text with its pipe codes, then a line end.
void write_message(console::Machine& machine, std::string_view text);

}  // namespace fileio
