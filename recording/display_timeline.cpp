/*
 * Holds each display back until the next one's moment or the end is known, then passes it to seen_
 * at its start and at each change of its own before that.
 */
#include "recording/display_timeline.h"

namespace recording {

posix::Result<void> DisplayTimeline::show_held_until(std::uint64_t end_us) {
    if (!held_ || end_us <= held_at_us_) return {};
    // A change exactly at end_us belongs to what follows. next_change_ must return a later moment
    // each time, or the loop would not end.
    for (std::uint64_t at = held_at_us_; at < end_us; at = next_change_(*held_, at)) {
        if (posix::Result<void> shown = seen_(*held_, at); !shown) {
            problem_ = posix::Problem{shown.problem()};
            return shown;
        }
    }
    return {};
}

posix::Result<void> DisplayTimeline::present(const console::Display& display, std::uint64_t at_us) {
    if (problem_) return *problem_;
    if (posix::Result<void> shown = show_held_until(at_us); !shown) return shown;
    held_ = display;
    held_at_us_ = at_us;
    return {};
}

posix::Result<void> DisplayTimeline::finish(std::uint64_t end_us) {
    if (problem_) return *problem_;
    posix::Result<void> shown = show_held_until(end_us);
    held_.reset();
    return shown;
}

}  // namespace recording
