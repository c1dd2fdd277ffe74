#pragma once

// The colours a VGA text screen shows: a text colour goes through its attribute-palette register
// to a DAC entry, whose 6-bit components the DAC turns into voltages on a 0..63 scale. Every
// front end that shows colours takes them from here, so all of them show the same ones.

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

static_assert(dac_component_8bit(63) == 255 && dac_component_8bit(21) == 85 && dac_component_8bit(42) == 170);
static_assert(text_colour_rgb(standard_palette, 6) == Rgb{170, 85, 0});  // brown, from DAC entry 20

}  // namespace console
