#pragma once

// The vertical-retrace wait and the millisecond wait. Both show the machine first, since the
// display has shown every write by the time the program waits. Keys pressed meanwhile go into
// the keyboard buffer and leave the wait alone; the break key cuts it short and ends the program
// (stop_on_break), so that it acts at once even where the program reads no key for a long time.

#include <cstdint>

#include "console/machine.h"

namespace console {

inline constexpr std::uint64_t refresh_hz = 70;

// Start of retrace number `tick` on the front end's clock, rounded up to whole microseconds so
// that the first retrace after a moment always starts later than that moment.
constexpr std::uint64_t retrace_start_us(std::uint64_t tick) {
    return (tick * 1'000'000 + refresh_hz - 1) / refresh_hz;
}

// Returns at the start of the next retrace; one in progress is waited out.
void wait_retrace(Machine& machine);
void wait_ms(Machine& machine, std::uint16_t milliseconds);

}  // namespace console
