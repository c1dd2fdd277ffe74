#pragma once

// The real clocks, for the front ends that keep the machine's time by them.

#include <cstdint>

namespace posix {

// CLOCK_MONOTONIC in microseconds.
std::uint64_t monotonic_us();

// A time of day on the local clock, to the hundredth of a second.
struct LocalTime {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t hundredths = 0;
};

// The local time of day now; a leap second reads as second 59.
LocalTime local_time_of_day();

}  // namespace posix
