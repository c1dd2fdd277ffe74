#include "raster/picture_clock.h"

#include <gtest/gtest.h>

#include "console/timing.h"

namespace raster {
namespace {

using console::Display;
using console::retrace_start_us;

Display still_display() {
    Display display;
    display.cursor_start = console::cursor_hidden_bit;
    return display;
}

Display with_blinking_cell() {
    Display display = still_display();
    display.text_page[1] = 0x87;
    return display;
}

TEST(PictureClockTest, FramesCountAt70Hz) {
    EXPECT_EQ(frame_at(0), 0U);
    EXPECT_EQ(frame_at(retrace_start_us(1) - 1), 0U);
    EXPECT_EQ(frame_at(retrace_start_us(1)), 1U);
    EXPECT_EQ(frame_at(1'000'000), 70U);
}

TEST(PictureClockTest, AStillDisplayNeverChangesByItself) {
    const Display display = still_display();
    EXPECT_EQ(picture_phase(display, 0), picture_phase(display, 1000));
    EXPECT_EQ(next_picture_change_us(display, 12345), console::forever_us);
    // Bit 7 is a bright background here, not blinking.
    Display bright = with_blinking_cell();
    bright.bright_background = true;
    EXPECT_EQ(next_picture_change_us(bright, 12345), console::forever_us);
}

TEST(PictureClockTest, BlinkingCellsChangeEvery16FramesAndTheCursorEvery8) {
    const Display blinking = with_blinking_cell();
    EXPECT_EQ(picture_phase(blinking, 15), picture_phase(blinking, 0));
    EXPECT_NE(picture_phase(blinking, 16), picture_phase(blinking, 15));
    EXPECT_EQ(next_picture_change_us(blinking, 0), retrace_start_us(16));
    EXPECT_EQ(next_picture_change_us(blinking, retrace_start_us(16)), retrace_start_us(32));

    Display cursor = still_display();
    cursor.cursor_start = 0x06;
    EXPECT_EQ(picture_phase(cursor, 7), picture_phase(cursor, 0));
    EXPECT_NE(picture_phase(cursor, 8), picture_phase(cursor, 7));
    EXPECT_EQ(next_picture_change_us(cursor, retrace_start_us(9)), retrace_start_us(16));
}

}  // namespace
}  // namespace raster
