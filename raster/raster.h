#pragma once

// The VGA's picture of the text page: what a monitor showed of the machine's display, as pixels.
// A pure function of the display state and the moment's blink and cursor phases; no I/O.
//
// 720 x 400 pixels: 80 x 25 cells of 9 x 16, drawn from an 8 x 16 font in code page 437 order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/machine.h"

namespace raster {

inline constexpr int cell_width = 9;
inline constexpr int cell_height = 16;
inline constexpr int image_width = console::screen_columns * cell_width;  // 720
inline constexpr int image_height = console::screen_rows * cell_height;   // 400

// 256 glyphs of 16 rows; in each row's byte bit 7 is the leftmost of the 8 pixels.
using Glyph = std::array<std::uint8_t, cell_height>;
struct Font {
    std::array<Glyph, 256> glyphs{};
};

// Rows of pixels top to bottom, each pixel red, green, blue, alpha (255).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The frame number on the display's 70 Hz clock decides the phases: blinking characters show
// for 16 frames and hide for 16, the cursor shows for 8 and hides for 8.
Image render(const console::Display& display, const Font& font, std::uint64_t frame);

}  // namespace raster
