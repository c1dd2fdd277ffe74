#include "console/timing.h"

#include "console/console_writer.h"

namespace console {

void wait_retrace(Machine& machine) {
    FrontEnd& front_end = *machine.front_end;
    front_end.present(machine.display);
    // The tick that has begun at or before now counts as in progress, so the wait always
    // reaches the start of a later one.
    const std::uint64_t tick = front_end.now_us() * refresh_hz / 1'000'000 + 1;
    front_end.wait_until(machine, retrace_start_us(tick), false);
    stop_on_break(machine);
}

void wait_ms(Machine& machine, std::uint16_t milliseconds) {
    FrontEnd& front_end = *machine.front_end;
    front_end.present(machine.display);
    if (milliseconds != 0) {
        front_end.wait_until(machine, front_end.now_us() + std::uint64_t{milliseconds} * 1000, false);
    }
    stop_on_break(machine);
}

}  // namespace console
