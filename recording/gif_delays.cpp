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

std::uint64_t GifDelays::last(std::uint64_t end_us) const {
    const std::uint64_t end = hundredths_at(end_us);
    return std::max(end > held_start_ ? end - held_start_ : 0, shortest_gif_delay);
}

}  // namespace recording
