#pragma once

// Colour facts of the VGA in 80x25 colour text mode: the DAC contents the BIOS loads, and the
// attribute-controller registers that route the 16 text colours to DAC entries.

#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr std::size_t palette_entries = 256;
inline constexpr std::size_t palette_bytes = palette_entries * 3;

// 256 entries of red, green, blue; each component 0..63.
using Palette = std::array<std::uint8_t, palette_bytes>;

// Text colour 0..15 to the DAC entry the attribute palette selects for it: colours 0-5 and 7
// use entries 0-5 and 7, brown (6) entry 20, colours 8-15 entries 56-63.
inline constexpr std::array<std::uint8_t, 16> attribute_palette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

// Entries 0..63 are the 64 EGA colours, whose index bits are (from bit 5 down) r g b R G B:
// an upper-case bit adds two thirds of full scale (42), a lower-case one third (21).
// Entries 64..255 are black.
constexpr Palette make_standard_palette() {
    Palette palette{};
    for (std::size_t entry = 0; entry < 64; ++entry) {
        const auto component = [entry](unsigned high_bit, unsigned low_bit) {
            return static_cast<std::uint8_t>(((entry >> high_bit) & 1U) * 42U + ((entry >> low_bit) & 1U) * 21U);
        };
        palette[entry * 3 + 0] = component(2, 5);
        palette[entry * 3 + 1] = component(1, 4);
        palette[entry * 3 + 2] = component(0, 3);
    }
    return palette;
}

inline constexpr Palette standard_palette = make_standard_palette();

// A 6-bit DAC component at full 8-bit scale, rounded to nearest; bits above the six are not wired.
constexpr std::uint8_t dac_component_8bit(std::uint8_t value) {
    return static_cast<std::uint8_t>(((value & 0x3FU) * 255U + 31U) / 63U);
}

static_assert(standard_palette[7 * 3] == 42 && standard_palette[20 * 3 + 1] == 21);
static_assert(standard_palette[63 * 3] == 63 && standard_palette[56 * 3 + 2] == 21);

}  // namespace console
