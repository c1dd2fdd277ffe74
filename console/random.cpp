#include "console/random.h"

namespace console {

std::uint32_t random_below(Machine& machine, std::uint32_t n) {
    machine.runtime.random_seed = machine.runtime.random_seed * 134775813U + 1U;
    // The high bits of the product spread the draw evenly over 0 .. n - 1.
    return static_cast<std::uint32_t>((std::uint64_t{machine.runtime.random_seed} * n) >> 32);
}

void seed_random_from_clock(Machine& machine) {
    const TimeOfDay time = machine.front_end->time_of_day();
    machine.runtime.random_seed = std::uint32_t{time.hours} << 24 | std::uint32_t{time.minutes} << 16 |
                                  std::uint32_t{time.seconds} << 8 | std::uint32_t{time.hundredths};
}

}  // namespace console
