#pragma once

// The random number service: a 32-bit linear congruential generator seeded from the time of day.

#include <cstdint>

#include "console/machine.h"

namespace console {

// A pseudo-random integer 0 .. n - 1 (0 when n is 0).
std::uint32_t random_below(Machine& machine, std::uint32_t n);

// Two seedings from the same clock reading give the same sequence.
void seed_random_from_clock(Machine& machine);

}  // namespace console
