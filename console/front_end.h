#pragma once

#include <cstdint>
#include <limits>

namespace console {

struct Machine;

// Wall-clock time of day as the PC's clock service gives it.
struct TimeOfDay {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t hundredths = 0;
};

inline constexpr std::uint64_t forever_us = std::numeric_limits<std::uint64_t>::max();

// The one swappable part of the system: it makes the machine visible, feeds it keys and keeps
// its time. The machine calls it; it never calls the player.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Shows the machine's present state (text page, cursor, blink mode, palette) and takes the
    // console text and standard output it has collected.
    virtual void present(Machine& machine) = 0;

    // Waits until the clock reaches deadline_us, or, with until_key, until the machine's keyboard
    // buffer holds a keystroke or the break key was pressed. Keys arriving meanwhile are put into
    // the machine's keyboard buffer. A deadline already passed returns at once after taking any
    // keys that are there.
    virtual void wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) = 0;

    // Monotonic time in microseconds since an arbitrary start.
    virtual std::uint64_t now_us() = 0;

    virtual TimeOfDay time_of_day() = 0;

    // The program is ending with this exit status; hand back whatever was taken.
    virtual void finish(Machine& machine, int status) = 0;
};

}  // namespace console
