#pragma once

// Console text before the program has taken the screen (and the line of an error stop after it
// has given the screen back), written as a stream of ordinary text to the terminal or, from a
// window, to standard output, so that it reads like any other program's message.

#include <span>
#include <string>

#include "console/front_end.h"

namespace transcript {

using console::ConsoleByte;

// Line ends, backspace and the bell pass through; every other byte shows as its code page 437
// glyph in UTF-8. Colours are the terminal's own 16 (attribute 7 and background 0 as the
// terminal's default colours, so the text sits well on any theme); bit 7 is a bright background
// or SGR blink by the switch. The colours are reset before each line end, so no background runs
// on into the next line, and at the end, so the shell prompt that follows is plain.
std::string format_console_text(std::span<const ConsoleByte> text, bool bright_background);

}  // namespace transcript
