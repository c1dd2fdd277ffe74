#include "authoring/nearest_colour.h"

#include <gtest/gtest.h>

namespace authoring {
namespace {

TEST(NearestColour, ByTheirLook) {
    struct Case {
        Rgb colour;
        unsigned of;
        std::uint8_t nearest;
    };
    const Case cases[] = {
        {{10, 10, 10}, 16, 0},   {{0, 0, 180}, 16, 1},    {{255, 128, 0}, 16, 6}, {{200, 200, 200}, 16, 7},
        {{250, 250, 0}, 16, 14}, {{255, 85, 85}, 16, 12}, {{255, 85, 85}, 8, 4},  {{85, 85, 255}, 8, 1},
        {{250, 250, 0}, 8, 2},   {{255, 255, 255}, 8, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_vga_colour(c.colour, c.of), c.nearest)
            << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue} << " of " << c.of;
    }
    // Each VGA colour is its own nearest, and the xterm table's first 16 are the VGA's.
    for (unsigned colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(nearest_vga_colour(vga_colour(colour), 16), colour);
        EXPECT_EQ(xterm_colour(static_cast<std::uint8_t>(colour)), vga_colour(pc_colour_of_ansi(colour)));
    }
    EXPECT_EQ(xterm_colour(16), (Rgb{0, 0, 0}));
    EXPECT_EQ(xterm_colour(16 + 36 * 5 + 6 * 2 + 1), (Rgb{255, 135, 95}));
    EXPECT_EQ(xterm_colour(255), (Rgb{238, 238, 238}));
}

}  // namespace
}  // namespace authoring
