#pragma once

// The boundary between the emulated PC and whatever shows it: the one header both sides share.
// The machine calls a front end; a front end never calls the program.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace console {

struct Machine;
struct Display;

// A BIOS keystroke: character code (0 for keys without one) and scan code.
struct KeyStroke {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    bool operator==(const KeyStroke&) const = default;
};

// One byte handed to the console writer, with the attribute it was written in.
struct ConsoleByte {
    std::uint8_t byte = 0;
    std::uint8_t attribute = 0;
    bool operator==(const ConsoleByte&) const = default;
};

// Wall-clock time of day as the PC's clock service gives it.
struct TimeOfDay {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t hundredths = 0;
};

inline constexpr std::uint64_t forever_us = std::numeric_limits<std::uint64_t>::max();

// The one swappable part of the system: it makes the machine visible, feeds it keys and keeps
// its time.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Shows the display as it stands (text page, cursor, blink mode, palette).
    virtual void present(const Display& display) = 0;

    // Waits until the clock reaches deadline_us or the break key was pressed (the break cuts any
    // wait short, so that it can end the program at once), or, with until_key, until the
    // machine's keyboard buffer holds a keystroke. Keys arriving meanwhile are put into the
    // machine's keyboard buffer. A deadline already passed returns at once after taking any keys
    // that are there.
    virtual void wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) = 0;

    // Monotonic time in microseconds since an arbitrary start.
    virtual std::uint64_t now_us() = 0;

    virtual TimeOfDay time_of_day() = 0;

    // What the program writes besides the display. Console text arrives byte by byte with its
    // attributes as the console writer wrote it (its effect on the text page is already in the
    // display); standard output as it was written.
    virtual void console_written(std::span<const ConsoleByte> text) = 0;
    virtual void standard_output_written(std::string_view bytes) = 0;
    // The program stored into the text page; whole_page: it filled the page or copied into it as
    // into video memory, which is what drawing a full screen looks like.
    virtual void page_written(bool whole_page) = 0;
    // The console text from here on is the line of an error stop.
    virtual void stop_line_begins() = 0;

    // The program is ending with this exit status; hand back whatever was taken.
    virtual void finish(const Display& display, int status) = 0;
};

}  // namespace console
