/*
 * Turns moments into delays by subtracting rounded starts. next moves held_start_ only for the
 * first frame or when it fixes a delay, and ending measures from that start, so it comes after the
 * last next.
 */
#include "recording/gif_delays.h"

#include <algorithm>

namespace recording {

std::uint64_t hundredths_at(std::uint64_t at_us) { return (at_us + 5'000) / 10'000; }

std::optional<std::uint64_t> GifDelays::next(std::uint64_t at_us) {
    const std::uint64_t start = hundredths_at(at_us);
    if (!holding_) {
        holding_ = true;
        held_start_ = start;
        return std::nullopt;
    }
    if (start < held_start_ + shortest_gif_delay) return std::nullopt;
    const std::uint64_t delay = start - held_start_;
    held_start_ = start;
    return delay;
}

GifDelays::Ending GifDelays::ending(std::optional<std::uint64_t> before, std::uint64_t end_us) const {
    const std::uint64_t end = hundredths_at(end_us);
    const std::uint64_t last = end > held_start_ ? end - held_start_ : 0;
    if (last >= shortest_gif_delay || !before) return {before, std::max(last, shortest_gif_delay)};
    // With before 99 and last 1, one is lacking and the result is 98 and 2. With before 2 there is
    // nothing to spare, so the last frame gets 2 + 1 = 3 alone.
    const std::uint64_t lacking = shortest_gif_delay - last;
    if (*before >= shortest_gif_delay + lacking) return {*before - lacking, shortest_gif_delay};
    return {std::nullopt, *before + last};
}

}  // namespace recording
