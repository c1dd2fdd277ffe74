#include "raster/art_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/vga_colour.h"

namespace raster {
namespace {

// 256 glyphs 8 rows high, blank but for row 2, whose pattern 10000001 lights the first and the
// eighth column.
std::vector<std::uint8_t> edge_font() {
    std::vector<std::uint8_t> glyphs(256 * 8);
    for (std::size_t glyph = 0; glyph < 256; ++glyph) glyphs[glyph * 8 + 2] = 0x81;
    return glyphs;
}

console::Rgb pixel(const Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

TEST(ArtPicture, IsAsWideAndDeepAsTheArtInItsFontsCells) {
    const std::vector<std::uint8_t> glyphs = edge_font();
    const std::vector<std::uint8_t> cells(132 * 3 * 2 + 2, 0);  // a part row at the end is left out
    for (const int pixels : {8, 9}) {
        const ArtPicture picture{cells, 132, {8, glyphs}, standard_text_palette(), false, pixels};
        const Image image = render_art(picture);
        EXPECT_EQ(image.width, 132 * pixels);
        EXPECT_EQ(image.height, 3 * 8);
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height) * 4);
        EXPECT_EQ(art_picture_pixels(picture), static_cast<std::uint64_t>(image.width) * image.height);
    }
}

TEST(ArtPicture, CellsAsTheVgaDrawsThem) {
    const std::vector<std::uint8_t> glyphs = edge_font();
    struct Case {
        std::uint8_t character, attribute;
        bool bright_background;
        int pixels;
        int lit_foreground;  // the colour at x 0 and 7 of row 2
        int ninth;           // the colour of the ninth column, row 2
        int background;      // the colour at x 3, row 2
    };
    const Case cases[] = {
        {'A', 0x1E, false, 9, 0xE, 0x1, 0x1},   // the ninth column is background
        {0xC4, 0x1E, false, 9, 0xE, 0xE, 0x1},  // a line-drawing character repeats the eighth
        {0xDF, 0x1E, false, 9, 0xE, 0xE, 0x1}, {0xE0, 0x1E, false, 9, 0xE, 0x1, 0x1},
        {'A', 0x9C, false, 9, 0xC, 0x1, 0x1},  // blink shows its visible phase on a dark background
        {'A', 0x9C, true, 9, 0xC, 0x9, 0x9},   // bit 7 is a bright background
        {0xC4, 0xF0, true, 8, 0x0, -1, 0xF},
    };
    for (const Case& c : cases) {
        const std::uint8_t cell[] = {c.character, c.attribute};
        const Image image = render_art({cell, 1, {8, glyphs}, standard_text_palette(), c.bright_background, c.pixels});
        ASSERT_EQ(image.width, c.pixels) << int{c.character};
        EXPECT_EQ(pixel(image, 0, 2), console::vga_colour(c.lit_foreground)) << int{c.character};
        EXPECT_EQ(pixel(image, 7, 2), console::vga_colour(c.lit_foreground)) << int{c.character};
        EXPECT_EQ(pixel(image, 3, 2), console::vga_colour(c.background)) << int{c.character};
        if (c.ninth >= 0) {
            EXPECT_EQ(pixel(image, 8, 2), console::vga_colour(c.ninth)) << int{c.character};
        }
        EXPECT_EQ(pixel(image, 0, 1), console::vga_colour(c.background)) << int{c.character};
    }
}

TEST(ArtPicture, AttributeBit3PicksTheSecondHalfOfA512CharacterFont) {
    std::vector<std::uint8_t> glyphs = edge_font();
    glyphs.resize(512 * 8, 0xFF);  // the second 256 are solid
    const std::uint8_t cells[] = {'A', 0x07, 'A', 0x0F, 'A', 0x1F};
    const Image image = render_art({cells, 3, {8, glyphs}, standard_text_palette(), false, 8});
    EXPECT_EQ(pixel(image, 3, 2), console::vga_colour(0));
    EXPECT_EQ(pixel(image, 8 + 3, 2), console::vga_colour(0xF));
    EXPECT_EQ(pixel(image, 16 + 3, 0), console::vga_colour(0xF));
    EXPECT_EQ(render_art({cells, 3, {8, edge_font()}, standard_text_palette(), false, 8}).rgba.size(),
              image.rgba.size());
}

TEST(ArtPicture, ColoursComeFromTheFilesPalette) {
    const std::vector<std::uint8_t> glyphs = edge_font();
    TextPalette palette{};
    for (std::size_t colour = 0; colour < 16; ++colour) palette[colour * 3] = static_cast<std::uint8_t>(colour * 4);
    palette[0x3 * 3 + 2] = 63;
    const std::uint8_t cell[] = {'A', 0x53};
    const Image image = render_art({cell, 1, {8, glyphs}, palette, false, 8});
    EXPECT_EQ(pixel(image, 0, 2), (console::Rgb{console::dac_component_8bit(12), 0, 255}));
    EXPECT_EQ(pixel(image, 3, 2), (console::Rgb{console::dac_component_8bit(20), 0, 0}));
}

TEST(ArtPicture, StandardPaletteIsTheVgasTextColours) {
    const TextPalette palette = standard_text_palette();
    for (int colour = 0; colour < 16; ++colour) {
        const std::size_t at = static_cast<std::size_t>(colour) * 3;
        EXPECT_EQ((console::Rgb{console::dac_component_8bit(palette[at]), console::dac_component_8bit(palette[at + 1]),
                                console::dac_component_8bit(palette[at + 2])}),
                  console::vga_colour(static_cast<unsigned>(colour)));
    }
}

}  // namespace
}  // namespace raster
