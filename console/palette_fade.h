#pragma once

// Fades of the whole display to black and back, on the VGA's DAC: the text page is untouched.

#include <cstdint>

#include "console/machine.h"

namespace console {

inline constexpr std::uint8_t full_palette_level = 63;

// Reads all 256 DAC entries.
void save_palette(const Machine& machine, Palette& buffer);
// Writes all 256 entries, each component scaled by level / 63, rounded down.
void set_palette_level(Machine& machine, const Palette& buffer, std::uint8_t level);
// 64 steps, level 63 down to 0; each waits for a retrace, writes, then waits delay ms.
void fade_out(Machine& machine, const Palette& buffer, std::uint16_t delay_ms);
// 64 steps, level 0 up to 63; the last writes the buffer unchanged.
void fade_in(Machine& machine, const Palette& buffer, std::uint16_t delay_ms);

}  // namespace console
