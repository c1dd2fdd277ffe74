#pragma once

// The pictures a run showed, in time order. Each display a front end presented holds from its
// moment until the next one's, and meanwhile its picture may change by itself (blinking text,
// the cursor) at the moments a clock of the viewer's names. A display replaced at the moment it
// came was never seen, and is left out.

#include <cstdint>
#include <functional>
#include <optional>

#include "console/machine.h"
#include "posix/result.h"

namespace recording {

// The first moment after now_us at which the display's picture changes by itself; forever_us
// when it never does.
using NextChange = std::function<std::uint64_t(const console::Display& display, std::uint64_t now_us)>;
// A picture seen from at_us on: the display at that moment.
using Seen = std::function<posix::Result<void>(const console::Display& display, std::uint64_t at_us)>;

class DisplayTimeline {
public:
    DisplayTimeline(NextChange next_change, Seen seen) : next_change_(std::move(next_change)), seen_(std::move(seen)) {}

    // Moments come in order. The first problem that `seen` gives stops the timeline and is given
    // back from then on.
    posix::Result<void> present(const console::Display& display, std::uint64_t at_us);
    // The last display holds until end_us.
    posix::Result<void> finish(std::uint64_t end_us);

private:
    posix::Result<void> show_held_until(std::uint64_t end_us);

    NextChange next_change_;
    Seen seen_;
    std::optional<console::Display> held_;
    std::uint64_t held_at_us_ = 0;
    std::optional<posix::Problem> problem_;
};

}  // namespace recording
