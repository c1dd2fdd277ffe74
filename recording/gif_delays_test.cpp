#include "recording/gif_delays.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/timing.h"

namespace recording {
namespace {

// The delays written for frames at `moments` and a recording that ends at end_us, the last
// delay next gives held back for the ending, as the writer holds it.
std::vector<std::uint64_t> delays_of(const std::vector<std::uint64_t>& moments, std::uint64_t end_us) {
    GifDelays delays;
    std::vector<std::uint64_t> written;
    std::optional<std::uint64_t> before;
    for (const std::uint64_t at : moments) {
        if (const auto delay = delays.next(at)) {
            if (before) written.push_back(*before);
            before = delay;
        }
    }
    const GifDelays::Ending ending = delays.ending(before, end_us);
    if (ending.before) written.push_back(*ending.before);
    written.push_back(ending.last);
    return written;
}

TEST(GifDelays, EachFrameStartsAtItsRoundedMomentAndNoneShowsUnderTwoHundredths) {
    // 4 ms rounds to the first frame's hundredth and takes its place; 30 ms would show for one
    // hundredth after 16 ms (rounded to 2), so it takes that one's place.
    EXPECT_EQ(delays_of({0, 4'000, 16'000, 30'000, 54'999}, 1'000'000), (std::vector<std::uint64_t>{2, 3, 95}));
    EXPECT_EQ(delays_of({0}, 4'000), (std::vector<std::uint64_t>{2}));
}

// A last frame too short for a delay of its own starts early, and the whole keeps its length: it
// takes a hundredth from the frame before, or, where that would leave it too short, its place.
TEST(GifDelays, ALastFrameTooShortStartsEarly) {
    struct Case {
        std::vector<std::uint64_t> moments;
        std::uint64_t end_us;
        std::vector<std::uint64_t> delays;
    };
    for (const Case& c : {Case{{0, 1'000'000, 1'990'000}, 2'000'000, {100, 98, 2}},
                          Case{{0, 1'000'000, 1'020'000}, 1'030'000, {100, 3}},
                          Case{{0, 1'000'000, 2'000'000}, 2'000'000, {100, 98, 2}}}) {
        SCOPED_TRACE(c.end_us);
        EXPECT_EQ(delays_of(c.moments, c.end_us), c.delays);
    }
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
