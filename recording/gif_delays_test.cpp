#include "recording/gif_delays.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/timing.h"

namespace recording {
namespace {

// The delays written for frames at `moments` and a recording that ends at end_us.
std::vector<std::uint64_t> delays_of(const std::vector<std::uint64_t>& moments, std::uint64_t end_us) {
    GifDelays delays;
    std::vector<std::uint64_t> written;
    for (const std::uint64_t at : moments) {
        if (const auto delay = delays.next(at)) written.push_back(*delay);
    }
    written.push_back(delays.last(end_us));
    return written;
}

TEST(GifDelays, EachFrameStartsAtItsRoundedMomentAndNoneShowsUnderTwoHundredths) {
    // 4 ms rounds to the first frame's hundredth and takes its place; 30 ms would show for one
    // hundredth after 16 ms (rounded to 2), so it takes that one's place.
    EXPECT_EQ(delays_of({0, 4'000, 16'000, 30'000, 54'999}, 1'000'000), (std::vector<std::uint64_t>{2, 3, 95}));
    EXPECT_EQ(delays_of({0}, 4'000), (std::vector<std::uint64_t>{2}));
}

// A fade steps once a retrace, 1.43 hundredths apart: the rounding errors never add up, every
// shown step lasts 2 or 3 hundredths, and the whole lasts what the clock says, rounded once.
TEST(GifDelays, AFadesStepsAddUpToItsLength) {
    std::vector<std::uint64_t> moments;
    for (std::uint64_t step = 0; step < 64; ++step) moments.push_back(console::retrace_start_us(step + 70) + 4'000);
    const std::uint64_t end = moments.back() + 2'000'000;
    const std::vector<std::uint64_t> delays = delays_of(moments, end);
    std::uint64_t total = 0;
    for (std::size_t n = 0; n + 1 < delays.size(); ++n) {
        EXPECT_GE(delays[n], 2U);
        EXPECT_LE(delays[n], 3U);
        total += delays[n];
    }
    total += delays.back();
    EXPECT_EQ(total, hundredths_at(end) - hundredths_at(moments.front()));
}

}  // namespace
}  // namespace recording
