#include "raster/art_picture.h"

#include "console/machine.h"
#include "console/vga_colour.h"

namespace raster {

namespace {

constexpr std::uint8_t line_graphics_first = 0xC0;
constexpr std::uint8_t line_graphics_last = 0xDF;

std::size_t rows_of(const ArtPicture& picture) {
    return picture.columns == 0 ? 0 : picture.cells.size() / (picture.columns * 2);
}

}  // namespace

TextPalette standard_text_palette() {
    TextPalette palette{};
    for (std::size_t colour = 0; colour < 16; ++colour) {
        for (std::size_t component = 0; component < 3; ++component) {
            palette[colour * 3 + component] =
                console::standard_palette[console::attribute_palette[colour] * 3U + component];
        }
    }
    return palette;
}

std::array<std::uint8_t, 256 * cell_height> glyph_bytes(const Font& font) {
    std::array<std::uint8_t, 256 * cell_height> bytes{};
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        for (std::size_t line = 0; line < cell_height; ++line)
            bytes[glyph * cell_height + line] = font.glyphs[glyph][line];
    }
    return bytes;
}

std::uint64_t art_picture_pixels(const ArtPicture& picture) {
    return static_cast<std::uint64_t>(rows_of(picture)) * static_cast<std::uint64_t>(picture.font.height) *
           picture.columns * static_cast<std::uint64_t>(picture.cell_pixels);
}

Image render_art(const ArtPicture& picture) {
    const std::size_t rows = rows_of(picture);
    const int height = picture.font.height;
    const int pixels = picture.cell_pixels;
    Image image{static_cast<int>(picture.columns) * pixels, static_cast<int>(rows) * height, {}};
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    std::array<console::Rgb, 16> colours;
    for (std::size_t colour = 0; colour < 16; ++colour) {
        colours[colour] = {console::dac_component_8bit(picture.palette[colour * 3]),
                           console::dac_component_8bit(picture.palette[colour * 3 + 1]),
                           console::dac_component_8bit(picture.palette[colour * 3 + 2])};
    }
    const std::uint8_t background_mask = picture.bright_background ? 0x0F : 0x07;
    const bool second_bank = picture.font.glyphs.size() >= 512 * static_cast<std::size_t>(height);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < picture.columns; ++column) {
            const std::size_t at = (row * picture.columns + column) * 2;
            const std::uint8_t character = picture.cells[at];
            const std::uint8_t attribute = picture.cells[at + 1];
            const console::Rgb foreground = colours[attribute & 0x0F];
            const console::Rgb background = colours[(attribute >> 4) & background_mask];
            const std::size_t glyph = character + (second_bank && (attribute & 0x08) != 0 ? 256U : 0U);
            const bool repeats_eighth = character >= line_graphics_first && character <= line_graphics_last;
            for (int line = 0; line < height; ++line) {
                const unsigned glyph_line =
                    picture.font.glyphs[glyph * static_cast<std::size_t>(height) + static_cast<std::size_t>(line)];
                const unsigned bits =
                    pixels == 9 ? (glyph_line << 1 | (repeats_eighth ? glyph_line & 1U : 0U)) : glyph_line;
                std::uint8_t* out =
                    &image.rgba[((row * static_cast<std::size_t>(height) + static_cast<std::size_t>(line)) *
                                     static_cast<std::size_t>(image.width) +
                                 column * static_cast<std::size_t>(pixels)) *
                                4];
                for (int x = 0; x < pixels; ++x) {
                    const console::Rgb colour = (bits >> (pixels - 1 - x) & 1U) != 0 ? foreground : background;
                    out[0] = colour.red;
                    out[1] = colour.green;
                    out[2] = colour.blue;
                    out[3] = 255;
                    out += 4;
                }
            }
        }
    }
    return image;
}

}  // namespace raster
