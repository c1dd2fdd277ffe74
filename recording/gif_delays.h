#pragma once

// A GIF gives each frame a delay in hundredths of a second. Rounding every delay by itself
// would let the errors add up over a long recording, so each frame starts at its own moment
// rounded to the hundredth, and its delay is the distance to the next frame's start: the delays
// add up to the recording's length, rounded once. Browsers show a delay under 2 hundredths as
// 10, so no frame is given less: a frame that would show for less gives its place to the one
// after it, which then starts that much early. The last frame, with none after it, starts early
// instead: it takes the time it lacks from the frame before it, or that frame's place where
// that one would be left too short, so that the delays still add up to the length.

#include <cstdint>
#include <optional>

namespace recording {

inline constexpr std::uint64_t shortest_gif_delay = 2;

// Moments from the recording's start, rounded to the nearest hundredth of a second.
std::uint64_t hundredths_at(std::uint64_t at_us);

class GifDelays {
public:
    // A frame starts at at_us (in order): the delay of the frame held before it, which is now
    // fixed; none when there was none, or when the new frame takes its place.
    std::optional<std::uint64_t> next(std::uint64_t at_us);
    // The delays of the last two frames, the frame held last shown until end_us: `before` is
    // the delay next gave the frame before it (none when it is the only frame), the ending's
    // before that frame's delay then, none when the last frame takes its place. The last is at
    // least the shortest, even when the whole recording is shorter.
    struct Ending {
        std::optional<std::uint64_t> before;
        std::uint64_t last;
        bool operator==(const Ending&) const = default;
    };
    Ending ending(std::optional<std::uint64_t> before, std::uint64_t end_us) const;

private:
    bool holding_ = false;
    std::uint64_t held_start_ = 0;  // hundredths
};

}  // namespace recording
