#include "console/vga_colour.h"

#include <gtest/gtest.h>

#include <cmath>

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
    }
    Palette dac = standard_palette;
    dac[20 * 3] = 63;
    dac[6 * 3] = 0;
    EXPECT_EQ(text_colour_rgb(dac, 6), (Rgb{255, 85, 0}));
}

}  // namespace
}  // namespace console
