#pragma once

// Typed text as BIOS keystrokes, for the front ends whose keyboards give characters as text.

#include <string_view>
#include <vector>

#include "console/front_end.h"

namespace console {

// The keystrokes that UTF-8 text types, one a character: printable ASCII on its key (US
// layout), other characters of code page 437 with scan code 0; the rest is dropped.
std::vector<KeyStroke> text_keys(std::string_view text);

}  // namespace console
