#pragma once

// The real clocks, for the front ends that keep the machine's time by them.

#include <cstdint>

#include "console/front_end.h"

namespace posix {

// CLOCK_MONOTONIC in microseconds.
std::uint64_t monotonic_us();

// The local time of day; a leap second reads as second 59.
console::TimeOfDay local_time_of_day();

}  // namespace posix
