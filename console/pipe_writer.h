#pragma once

// Console text with pipe codes: '|' and two code letters set the foreground (|01..|15) or the
// background (|B0..|BF), draw a random colour (|RB, |RF, |RC) or end the line (|NL). Colours set
// by codes last until the end of the call.

#include <string_view>

#include "console/machine.h"

namespace console {

// A '|' with fewer than two characters after it takes only the letters that are there: as no
// code matches, the tail is written as it stands (upper-cased), and a lone "|R" is dropped.
void write_piped(Machine& machine, std::string_view text);

// Carriage return and line feed.
void write_line(Machine& machine);

}  // namespace console
