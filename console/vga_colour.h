#pragma once

// The colours a VGA text screen shows: a text colour goes through its attribute-palette register
// to a DAC entry, whose 6-bit components the DAC turns into voltages on a 0..63 scale. Every
// front end that shows colours takes them from here, so all of them show the same ones; and
// every place that brings an outside colour to a text colour finds the nearest one here.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/vga_palette.h"

namespace console {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A 6-bit DAC component at full 8-bit scale, rounded to nearest; bits above the six are not wired.
constexpr std::uint8_t dac_component_8bit(std::uint8_t value) {
    return static_cast<std::uint8_t>(((value & 0x3FU) * 255U + 31U) / 63U);
}

// Text colour 0..15 (higher bits are ignored) as the DAC currently shows it.
constexpr Rgb text_colour_rgb(const Palette& dac, int colour) {
    const std::size_t entry = attribute_palette[static_cast<std::size_t>(colour) & 0x0FU] * 3U;
    return {dac_component_8bit(dac[entry]), dac_component_8bit(dac[entry + 1]), dac_component_8bit(dac[entry + 2])};
}

// Text colour 0..15 (higher bits are ignored) as the standard palette shows it.
constexpr Rgb vga_colour(unsigned colour) {
    return text_colour_rgb(standard_palette, static_cast<int>(colour & 0x0FU));
}

static_assert(dac_component_8bit(63) == 255 && dac_component_8bit(21) == 85 && dac_component_8bit(42) == 170);
static_assert(vga_colour(6) == Rgb{170, 85, 0});  // brown, from DAC entry 20

// ANSI numbers the colours with red as bit 0 and blue as bit 2, the PC the other way round; the
// swap is its own inverse, and bright (bit 3) is the same in both. Higher bits are ignored.
constexpr std::uint8_t ansi_of_text_colour(int colour) {
    constexpr std::array<std::uint8_t, 8> low = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<std::uint8_t>(low[static_cast<unsigned>(colour) & 7U] | (static_cast<unsigned>(colour) & 8U));
}
constexpr std::uint8_t text_colour_of_ansi(unsigned ansi) { return ansi_of_text_colour(static_cast<int>(ansi)); }

constexpr int rgb_distance_squared(Rgb a, Rgb b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// How the nearest colour is measured. The two disagree on a third of the DAC's colours, and
// each use needs its own:
enum class ColourDistance {
    // The CIE76 difference, the distance in CIE L*a*b* (sRGB, D65 white): as an eye would match
    // them. For colours an artist chose (a file's palette, xterm's 256, true colour), matched
    // once when a presentation is built. By components, light red (255, 85, 85) as one of the
    // eight background colours would turn brown, not red.
    by_look,
    // rgb_distance_squared of the 8-bit components: the terminal's 16-colour mode, which must
    // choose as its 256-colour mode does (whose nearest cube entry is the nearest level per
    // component, true only of a distance that adds up per component), in exact integers, for
    // every frame of a fade.
    by_components,
};

// The nearest to `colour` of text colours 0..count - 1 as the standard palette shows them: 16,
// or 8 for a background without bright ones. A tie goes to the lower colour number.
std::uint8_t nearest_text_colour(Rgb colour, ColourDistance distance, unsigned count = 16);

}  // namespace console
