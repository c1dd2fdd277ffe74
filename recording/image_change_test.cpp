/*
 * Changes chosen pixels of a plain 7 x 5 picture and compares the rectangle found with the
 * expected one, from no change at all to opposite corners.
 */
#include "recording/image_change.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace recording {
namespace {

TEST(ChangedRectangle, BoundsEveryPixelThatDiffers) {
    struct Case {
        std::vector<std::pair<int, int>> changed;
        Rectangle expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{6, 4}}, {6, 4, 1, 1}},
        {{{5, 1}, {2, 3}}, {2, 1, 4, 3}},
        {{{0, 4}, {6, 0}}, {0, 0, 7, 5}},
    };
    const raster::Image before{7, 5, std::vector<std::uint8_t>(7 * 5 * 4, 9)};
    for (const Case& c : cases) {
        raster::Image after = before;
        // Touches only the third of the pixel's four bytes, so a difference in a single channel
        // has to count.
        for (const auto& [x, y] : c.changed) after.rgba[static_cast<std::size_t>(y * 7 + x) * 4 + 2] = 1;
        EXPECT_EQ(changed_rectangle(before, after), c.expected) << c.changed.size();
    }
}

}  // namespace
}  // namespace recording
