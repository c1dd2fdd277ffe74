#pragma once

// The console text writer: bytes written at the cursor in text_attribute, with the PC's
// control bytes, line wrap and scrolling; its two attribute setters; and the break key's stop.

#include <cstdint>
#include <string_view>

#include "console/machine.h"

namespace console {

// Bell, backspace, line feed and carriage return act; every other byte is stored.
// Ends the program first if the break key was pressed.
void console_write(Machine& machine, std::string_view text);

// Colours above 15 set the blink bit as well; 0..15 clear it.
void set_foreground(Machine& machine, std::uint8_t colour);
// Only three bits of the colour count; bit 7 and the foreground stay.
void set_background(Machine& machine, std::uint8_t colour);

// After the break key: empty the keyboard buffer, write "^C" and a line end, end with 255.
// Returns when the break key was not pressed.
void stop_on_break(Machine& machine);

// From here on the console text is also kept as the line of an error stop, to be shown again
// after the screen is given back.
void begin_stop_message(Machine& machine);

}  // namespace console
