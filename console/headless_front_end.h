#pragma once

// A front end without a terminal, for tests and benchmarks: keys come from a script of BIOS
// keystrokes, time is a virtual clock that every wait advances, and each present that shows
// something new is recorded as a frame.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "console/machine.h"

namespace console {

// Thrown when the machine waits for a key the script does not hold, so that a test ends
// instead of hanging.
struct ScriptEnded {};

class HeadlessFrontEnd : public FrontEnd {
public:
    // What the display showed at one present.
    struct Frame {
        std::uint64_t time_us = 0;
        TextPage text_page{};
        Palette dac{};
        std::uint8_t cursor_column = 0;
        std::uint8_t cursor_row = 0;
        std::uint8_t cursor_start = 0;
        std::uint8_t cursor_end = 0;
        bool bright_background = false;
        std::uint64_t page_writes = 0;
    };

    // Keys arrive in script order; a key given a time arrives when the clock has reached it.
    void type(KeyStroke key, std::uint64_t at_us = 0);
    void type_text(std::string_view characters);
    void press_break(std::uint64_t at_us = 0);

    // Clock start as a time of day, for the random seed.
    void set_time_of_day(TimeOfDay start) { start_of_day_ = start; }
    void advance_clock_us(std::uint64_t us) { now_us_ += us; }

    const std::vector<Frame>& frames() const { return frames_; }
    // Console text of the whole run, as it would have appeared on a stream.
    const std::vector<ConsoleByte>& console_text() const { return console_text_; }
    std::string console_characters() const;
    const std::string& standard_output() const { return standard_output_; }
    bool finished() const { return finished_; }
    int exit_status() const { return exit_status_; }
    std::size_t pending_keys() const { return script_.size(); }

    void present(Machine& machine) override;
    void wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) override;
    std::uint64_t now_us() override { return now_us_; }
    TimeOfDay time_of_day() override;
    void finish(Machine& machine, int status) override;

private:
    struct Event {
        std::uint64_t at_us;
        bool is_break;
        KeyStroke key;
    };

    void deliver_due(Machine& machine);

    std::deque<Event> script_;
    std::uint64_t now_us_ = 0;
    TimeOfDay start_of_day_{12, 0, 0, 0};
    std::vector<Frame> frames_;
    std::vector<ConsoleByte> console_text_;
    std::string standard_output_;
    bool finished_ = false;
    int exit_status_ = 0;
};

// The BIOS keystrokes of the keys tests press most.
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

}  // namespace console
