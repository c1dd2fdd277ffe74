#include "console/vga_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace console {
namespace {

TEST(VgaColour, EveryDacLevelAtEightBitsRoundedToNearest) {
    for (int value = 0; value < 256; ++value) {
        const double level = static_cast<double>(value & 0x3F) * 255.0 / 63.0;
        EXPECT_EQ(dac_component_8bit(static_cast<std::uint8_t>(value)), static_cast<int>(std::lround(level))) << value;
    }
}

// The 16 colours of the standard palette: the EGA's 0, 85, 170, 255 levels, brown from entry 20.
TEST(VgaColour, TheSixteenTextColours) {
    const Rgb expected[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                              {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                              {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                              {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(text_colour_rgb(standard_palette, colour), expected[colour]) << colour;
        EXPECT_EQ(text_colour_rgb(standard_palette, colour + 16), expected[colour]) << colour;
        EXPECT_EQ(vga_colour(static_cast<unsigned>(colour)), expected[colour]) << colour;
    }
    Palette dac = standard_palette;
    dac[20 * 3] = 63;
    dac[6 * 3] = 0;
    EXPECT_EQ(text_colour_rgb(dac, 6), (Rgb{255, 85, 0}));
}

TEST(VgaColour, AnsiSwapsRedAndBlue) {
    const std::uint8_t ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(ansi_of_text_colour(colour), ansi[colour]) << colour;
    for (unsigned value = 0; value < 256; ++value) {
        EXPECT_EQ(text_colour_of_ansi(ansi_of_text_colour(static_cast<int>(value))), value & 0x0F) << value;
    }
}

TEST(VgaColour, NearestTextColourByEitherDistance) {
    struct Case {
        Rgb colour;
        unsigned of;
        std::uint8_t by_look;
        std::uint8_t by_components;
    };
    const Case cases[] = {
        {{10, 10, 10}, 16, 0, 0},
        {{0, 0, 180}, 16, 1, 1},
        {{255, 128, 0}, 16, 6, 6},
        {{200, 200, 200}, 16, 7, 7},
        {{250, 250, 0}, 16, 14, 14},
        {{255, 85, 85}, 16, 12, 12},
        {{85, 85, 255}, 8, 1, 1},
        {{255, 255, 255}, 8, 7, 7},
        // Where the two part: an eye sees light red as red and yellow as green rather than brown;
        // by components, half blue is as near black as blue, and the tie goes to black.
        {{255, 85, 85}, 8, 4, 6},
        {{250, 250, 0}, 8, 2, 6},
        {{0, 0, 85}, 16, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.colour.red) + "," + std::to_string(c.colour.green) + "," +
                                 std::to_string(c.colour.blue) + " of " + std::to_string(c.of);
        EXPECT_EQ(nearest_text_colour(c.colour, ColourDistance::by_look, c.of), c.by_look) << what;
        EXPECT_EQ(nearest_text_colour(c.colour, ColourDistance::by_components, c.of), c.by_components) << what;
    }
    for (unsigned colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(nearest_text_colour(vga_colour(colour), ColourDistance::by_look), colour);
        EXPECT_EQ(nearest_text_colour(vga_colour(colour), ColourDistance::by_components), colour);
    }
}

}  // namespace
}  // namespace console
