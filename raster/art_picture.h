#pragma once

// A picture of an art file as an art gallery shows it: the whole of it, every line and as wide
// as the art is, in its own font and palette, as the VGA would draw it in a text mode that wide.
// A pure function of the cells; no I/O.
//
// A cell is 8 or 9 pixels wide and as high as the font's glyphs. With 9, the ninth column
// repeats the eighth for the line-drawing characters C0h-DFh, so that their lines join, and is
// background for every other character (the attribute controller's line-graphics rule). In
// bright-background mode attribute bit 7 brightens the background; otherwise it makes the cell
// blink, and the picture shows the blink's visible phase: the glyph on its dark background.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/raster.h"

namespace raster {

inline constexpr int most_glyph_height = 32;

// 256 glyphs of `height` rows each, a byte a row with bit 7 the leftmost pixel; or 512, of which
// attribute bit 3 picks the second 256, as in the VGA's 512-character mode (the colour is still
// the attribute's).
struct ArtFont {
    int height = cell_height;
    std::span<const std::uint8_t> glyphs;
};

// The 16 text colours as red, green and blue, 0-63 each as the DAC takes them.
using TextPalette = std::array<std::uint8_t, 48>;

// The standard VGA's 16 text colours.
TextPalette standard_text_palette();

// A Font's glyphs as the bytes an ArtFont of 16 rows reads.
std::array<std::uint8_t, 256 * cell_height> glyph_bytes(const Font& font);

struct ArtPicture {
    std::span<const std::uint8_t> cells;  // rows of `columns` cells, a character and an attribute each
    std::size_t columns = 80;
    ArtFont font;
    TextPalette palette{};
    bool bright_background = false;
    int cell_pixels = 8;  // 8 or 9
};

// The size the picture will have, to check before drawing it.
std::uint64_t art_picture_pixels(const ArtPicture& picture);

// Whole rows only: a part row at the end is left out.
Image render_art(const ArtPicture& picture);

}  // namespace raster
