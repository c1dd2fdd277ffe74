#pragma once

// A front end without a terminal, for tests and benchmarks: keys come from a script of BIOS
// keystrokes, time is a virtual clock that every wait advances, and each present that shows
// something new is recorded as a frame. A frame holds a whole display (some 4.7 KB), so a run
// that needs only how it ends keeps the last frame alone and no console text, in memory that
// does not grow with its length; one that needs every frame as it comes (a recording) is handed
// each one as it is made.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "console/machine.h"

namespace headless {

using console::ConsoleByte;
using console::KeyStroke;
using console::Machine;
using console::TimeOfDay;

// Thrown when the machine waits for a key the script does not hold, so that a test ends
// instead of hanging, and when the run reaches the end its recording sets.
struct ScriptEnded {};

class HeadlessFrontEnd : public console::FrontEnd {
public:
    // What the display showed at one present, and how many stores into the text page had been
    // made by then (so that a redraw of the same picture still counts as a frame).
    struct Frame {
        std::uint64_t time_us = 0;
        console::Display display;
        std::uint64_t page_writes = 0;
    };

    // What is kept of the run, by default all of it, and when it ends.
    struct Recording {
        std::size_t most_frames = std::numeric_limits<std::size_t>::max();  // the latest ones, at least 1
        bool console_text = true;  // console_text(); the stop line is kept either way
        // Called with each frame as it is made, before an older one is let go.
        std::function<void(const Frame&)> on_frame = {};
        // Once the script is used up, the run ends (ScriptEnded) when the program has been asking
        // this long for a key, counted from its first ask that found none; unset, only a wait
        // for ever ends it, at once.
        std::optional<std::uint64_t> key_wanted_end_us = std::nullopt;
        // The clock never passes this moment: a wait that reaches it ends the run there.
        std::uint64_t end_us = console::forever_us;
    };
    static const Recording last_frame_only;

    HeadlessFrontEnd() = default;
    explicit HeadlessFrontEnd(Recording recording) : recording_(recording) {}

    // Keys arrive in script order; a key given a time arrives when the clock has reached it and
    // the keyboard buffer has room for it (a full buffer holds back the rest of the script).
    void type(KeyStroke key, std::uint64_t at_us = 0);
    void press_break(std::uint64_t at_us = 0);

    // Clock start as a time of day, for the random seed.
    void set_time_of_day(TimeOfDay start) { start_of_day_ = start; }
    void advance_clock_us(std::uint64_t us) { now_us_ += us; }

    const std::vector<Frame>& frames() const { return frames_; }
    // Console text of the whole run, as it would have appeared on a stream; empty when the
    // recording keeps none.
    const std::vector<ConsoleByte>& console_text() const { return console_text_; }
    std::string console_characters() const;
    // The line of the last error stop, from its start on; empty when none began.
    const std::vector<ConsoleByte>& stop_line() const { return stop_line_; }
    bool stop_line_begun() const { return stop_line_begun_; }
    std::string& standard_output() { return standard_output_; }
    // Stores into the text page so far, of any kind.
    std::uint64_t page_writes() const { return page_writes_; }
    // The whole page has been filled or copied into.
    bool page_drawn() const { return page_drawn_; }
    bool finished() const { return finished_; }
    int exit_status() const { return exit_status_; }
    std::size_t pending_keys() const { return script_.size(); }

    void present(const console::Display& display) override;
    void wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) override;
    std::uint64_t now_us() override { return now_us_; }
    TimeOfDay time_of_day() override;
    void console_written(std::span<const ConsoleByte> text) override;
    void standard_output_written(std::string_view bytes) override { standard_output_ += bytes; }
    void page_written(bool whole_page) override;
    void stop_line_begins() override;
    void finish(const console::Display& display, int status) override;

private:
    struct Event {
        std::uint64_t at_us;
        bool is_break;
        KeyStroke key;
    };

    bool front_is_due(const Machine& machine) const;
    void deliver_due(Machine& machine);
    // The moment the run ends, as the recording's limits have it by now.
    std::uint64_t run_end_us() const;

    Recording recording_;
    std::deque<Event> script_;
    std::uint64_t now_us_ = 0;
    // When the program first asked for a key after the script was used up.
    std::optional<std::uint64_t> key_wanted_since_us_;
    TimeOfDay start_of_day_{12, 0, 0, 0};
    std::vector<Frame> frames_;
    std::vector<ConsoleByte> console_text_;
    bool stop_line_begun_ = false;
    std::vector<ConsoleByte> stop_line_;
    std::string standard_output_;
    std::uint64_t page_writes_ = 0;
    bool page_drawn_ = false;
    bool finished_ = false;
    int exit_status_ = 0;
};

inline const HeadlessFrontEnd::Recording HeadlessFrontEnd::last_frame_only{.most_frames = 1, .console_text = false};

}  // namespace headless
