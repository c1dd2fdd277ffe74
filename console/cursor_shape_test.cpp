#include "console/cursor_shape.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(CursorShape, CgaShapesAreRescaledForTheSixteenLineFont) {
    struct Case {
        std::uint8_t start;
        std::uint8_t end;
        CursorScanLines lines;
    };
    const Case cases[] = {
        {0x06, 0x07, {13, 14}},                         // the colour modes' underline
        {0x05, 0x06, {13, 14}},                         // show_cursor's
        {0x07, 0x07, {14, 14}},                         // one line at the bottom
        {0x05, 0x07, {12, 14}},                         // three
        {0x04, 0x07, {8, 15}},                          // taller: the lower half
        {0x00, 0x07, {0, 15}},                          // a block
        {0x03, 0x07, {8, 15}},                          // the lower half
        {0x02, 0x06, {2, 15}},                          // tall, from near the top
        {0x00, 0x03, {0, 3}},                           // within the top lines: the same in any cell
        {0x01, 0x02, {1, 2}},   {0x07, 0x03, {3, 15}},  // end before start: from end to the bottom
        {0x07, 0x00, {7, 0}},                           // ... unless end is 0: no line at all
        {0x0D, 0x0E, {13, 14}},                         // a shape for this font already
        {0x26, 0x07, {6, 7}},                           // hidden: bit 5, left as it is
        {0x06, 0x47, {6, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursor_scan_lines(c.start, c.end), c.lines) << int{c.start} << "," << int{c.end};
    }
}

}  // namespace
}  // namespace console
