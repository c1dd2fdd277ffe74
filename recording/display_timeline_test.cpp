/*
 * Checks which pictures a DisplayTimeline reports and when, using callbacks that record or refuse
 * them. The first test feeds displays marked by one character and compares the recorded list. The
 * second has the callback fail and follows the problem through later calls.
 */
#include "recording/display_timeline.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace recording {
namespace {

// Displays told apart by the first cell's character; a display whose character is 'b' changes by
// itself every 100 us.
struct Seen {
    std::vector<std::pair<char, std::uint64_t>> pictures;
    // The second callback captures this, so a Seen has to stay where it was made; a copy's
    // timeline would still write to the first one's pictures.
    DisplayTimeline timeline{[](const console::Display& display, std::uint64_t now_us) {
                                 // Strictly after now_us even on a multiple: 50 gives 100, and 100
                                 // gives 200.
                                 return display.text_page[0] == 'b' ? (now_us / 100 + 1) * 100 : console::forever_us;
                             },
                             [this](const console::Display& display, std::uint64_t at_us) -> posix::Result<void> {
                                 pictures.emplace_back(static_cast<char>(display.text_page[0]), at_us);
                                 return {};
                             }};
};

console::Display showing(char c) {
    console::Display display;
    display.text_page[0] = static_cast<std::uint8_t>(c);
    return display;
}

TEST(DisplayTimeline, EachDisplayHoldsUntilTheNextWithItsOwnChangesBetween) {
    Seen seen;
    ASSERT_TRUE(seen.timeline.present(showing('a'), 0));
    ASSERT_TRUE(seen.timeline.present(showing('x'), 50));  // replaced at once: never seen
    ASSERT_TRUE(seen.timeline.present(showing('b'), 50));
    ASSERT_TRUE(seen.timeline.present(showing('c'), 320));
    ASSERT_TRUE(seen.timeline.present(showing('b'), 400));
    ASSERT_TRUE(seen.timeline.finish(500));
    // The 'b' held from 50 to 320 shows at its start and at 100, 200 and 300. The one from 400 has
    // its next change at 500, which is the end itself and so is not shown.
    EXPECT_EQ(seen.pictures, (std::vector<std::pair<char, std::uint64_t>>{
                                 {'a', 0}, {'b', 50}, {'b', 100}, {'b', 200}, {'b', 300}, {'c', 320}, {'b', 400}}));
}

TEST(DisplayTimeline, AProblemStopsIt) {
    int calls = 0;
    DisplayTimeline timeline([](const console::Display&, std::uint64_t) { return console::forever_us; },
                             [&](const console::Display&, std::uint64_t) -> posix::Result<void> {
                                 ++calls;
                                 return posix::Problem{"disk full"};
                             });
    // This succeeds because the first display is only held; the callback first runs when the next
    // one arrives.
    ASSERT_TRUE(timeline.present(showing('a'), 0));
    EXPECT_EQ(timeline.present(showing('b'), 10).problem(), "disk full");
    EXPECT_EQ(timeline.present(showing('c'), 20).problem(), "disk full");
    EXPECT_EQ(timeline.finish(30).problem(), "disk full");
    // The stored problem answers the later calls without running the callback again.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace recording
