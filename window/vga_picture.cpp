#include "window/vga_picture.h"

#include <cstddef>

namespace window {

namespace {

// A stand-in for the raster while it and its font are being built, of the raster's size and
// from the same display state: each cell in its two colours from the DAC, its glyph a pattern of
// the character code's bits, blinking cells hidden in the blink's off phase, no cursor.
raster::Image stand_in_raster(const console::Display& display, std::uint64_t frame) {
    raster::Image image{raster::image_width, raster::image_height,
                        std::vector<std::uint8_t>(std::size_t{raster::image_width} * raster::image_height * 4)};
    const bool blink_off = (frame / 16) % 2 == 1;
    const auto colour_at = [&](unsigned colour, std::size_t pixel) {
        const std::size_t entry = console::attribute_palette[colour & 0x0F];
        for (std::size_t component = 0; component < 3; ++component) {
            image.rgba[pixel * 4 + component] =
                static_cast<std::uint8_t>((display.dac[entry * 3 + component] & 0x3F) * 255 / 63);
        }
        image.rgba[pixel * 4 + 3] = 255;
    };
    for (int row = 0; row < console::screen_rows; ++row) {
        for (int column = 0; column < console::screen_columns; ++column) {
            const std::size_t cell = (std::size_t{static_cast<unsigned>(row)} * console::screen_columns + column) * 2;
            const std::uint8_t code = display.text_page[cell];
            const std::uint8_t attribute = display.text_page[cell + 1];
            const bool blinking = !display.bright_background && (attribute & 0x80) != 0;
            const unsigned background = display.bright_background ? attribute >> 4 : (attribute >> 4) & 0x07;
            const bool blank = code == 0 || code == ' ' || code == 0xFF || (blinking && blink_off);
            for (int y = 0; y < raster::cell_height; ++y) {
                const std::uint8_t bits = !blank && y >= 4 && y < 12 ? code : 0;
                for (int x = 0; x < raster::cell_width; ++x) {
                    const bool lit = x < 8 && (bits & (0x80 >> x)) != 0;
                    const std::size_t pixel =
                        std::size_t{static_cast<unsigned>(row * raster::cell_height + y)} * raster::image_width +
                        static_cast<std::size_t>(column * raster::cell_width + x);
                    colour_at(lit ? attribute & 0x0F : background, pixel);
                }
            }
        }
    }
    return image;
}

}  // namespace

std::optional<Picture> vga_picture(std::string&) { return Picture(stand_in_raster); }

}  // namespace window
