#pragma once

// The BIOS keyboard as the program reads it.

#include <cstdint>

#include "console/machine.h"

namespace console {

// Scan codes the program acts on.
namespace scan {
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
}  // namespace scan

// The BIOS keystrokes of the named keys (character code, scan code).
namespace keys {
inline constexpr KeyStroke enter{13, 28};
inline constexpr KeyStroke escape{27, 1};
inline constexpr KeyStroke up{0, 72};
inline constexpr KeyStroke down{0, 80};
inline constexpr KeyStroke left{0, 75};
inline constexpr KeyStroke right{0, 77};
inline constexpr KeyStroke home{0, 71};
inline constexpr KeyStroke end{0, 79};
inline constexpr KeyStroke page_up{0, 73};
inline constexpr KeyStroke page_down{0, 81};
inline constexpr KeyStroke f1{0, 59};
}  // namespace keys

// Waits for a key and returns its character code; a key without one gives 0, and the next call
// returns its scan code at once. After the break key it ends the program (stop_on_break).
std::uint8_t read_key(Machine& machine);

// True while a keystroke or the second half of an extended key waits; takes nothing away.
// After the break key it ends the program (stop_on_break).
bool key_waiting(Machine& machine);

}  // namespace console
