#include "authoring/nearest_colour.h"

#include <gtest/gtest.h>

namespace authoring {
namespace {

// By look (the distances themselves are console/vga_colour_test.cpp's): light red is red among
// the eight background colours, where by components it would be brown.
TEST(NearestColour, ByTheirLook) {
    EXPECT_EQ(nearest_vga_colour({255, 85, 85}, 8), 4);
    EXPECT_EQ(nearest_vga_colour({255, 85, 85}, 16), 12);
    EXPECT_EQ(nearest_vga_colour({250, 250, 0}, 8), 2);
}

TEST(NearestColour, XtermColours) {
    // The xterm table's first 16 are the VGA's.
    for (unsigned colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(xterm_colour(static_cast<std::uint8_t>(colour)), vga_colour(pc_colour_of_ansi(colour)));
    }
    EXPECT_EQ(xterm_colour(16), (Rgb{0, 0, 0}));
    EXPECT_EQ(xterm_colour(16 + 36 * 5 + 6 * 2 + 1), (Rgb{255, 135, 95}));
    EXPECT_EQ(xterm_colour(255), (Rgb{238, 238, 238}));
}

}  // namespace
}  // namespace authoring
