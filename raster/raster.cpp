#include "raster/raster.h"

#include <optional>

#include "console/blink_timing.h"
#include "console/cursor_shape.h"
#include "console/vga_colour.h"

namespace raster {

namespace {

constexpr std::uint8_t line_graphics_first = 0xC0;
constexpr std::uint8_t line_graphics_last = 0xDF;
constexpr std::uint8_t blink_bit = 0x80;

using Colours = std::array<console::Rgb, 16>;

struct CursorCell {
    int column = 0;  // 0-based
    int row = 0;
    console::CursorScanLines lines;
};

void put_pixel(Image& image, int x, int y, console::Rgb colour) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
    image.rgba[at] = colour.red;
    image.rgba[at + 1] = colour.green;
    image.rgba[at + 2] = colour.blue;
    image.rgba[at + 3] = 255;
}

// The glyph's pixels of one scan line, with the ninth column in bit 0 and the first in bit 8.
unsigned scan_line_bits(const Font& font, std::uint8_t character, int line) {
    const unsigned bits = font.glyphs[character][static_cast<std::size_t>(line)];
    const bool repeats_eighth = character >= line_graphics_first && character <= line_graphics_last;
    return bits << 1 | (repeats_eighth ? bits & 1U : 0U);
}

Image draw(std::span<const std::uint8_t> cells, const console::Display& display, const Font& font, std::uint64_t frame,
           const std::optional<CursorCell>& cursor) {
    const int rows = static_cast<int>(cells.size() / console::line_bytes);
    Image image{image_width, rows * cell_height, {}};
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    Colours colours;
    for (int colour = 0; colour < 16; ++colour) colours[colour] = console::text_colour_rgb(display.dac, colour);
    const bool blink_visible = console::blink_visible_in_frame(frame);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < console::screen_columns; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * console::line_bytes + column * console::cell_bytes;
            const std::uint8_t character = cells[at];
            const std::uint8_t attribute = cells[at + 1];
            const console::Rgb foreground = colours[attribute & 0x0F];
            const console::Rgb background = colours[(attribute >> 4) & (display.bright_background ? 0x0F : 0x07)];
            const bool glyph_shown = display.bright_background || (attribute & blink_bit) == 0 || blink_visible;
            const bool cursor_here = cursor && cursor->column == column && cursor->row == row;
            for (int line = 0; line < cell_height; ++line) {
                const bool cursor_line = cursor_here && line >= cursor->lines.first && line <= cursor->lines.last;
                const unsigned bits = cursor_line ? 0x1FFU : glyph_shown ? scan_line_bits(font, character, line) : 0U;
                for (int x = 0; x < cell_width; ++x) {
                    const bool lit = (bits >> (cell_width - 1 - x) & 1U) != 0;
                    put_pixel(image, column * cell_width + x, row * cell_height + line, lit ? foreground : background);
                }
            }
        }
    }
    return image;
}

}  // namespace

Image render(const console::Display& display, const Font& font, std::uint64_t frame) {
    std::optional<CursorCell> cursor;
    const bool on_page = display.cursor_column >= 1 && display.cursor_column <= console::screen_columns &&
                         display.cursor_row >= 1 && display.cursor_row <= console::screen_rows;
    if (console::cursor_visible(display) && on_page && console::cursor_shown_in_frame(frame)) {
        cursor = CursorCell{display.cursor_column - 1, display.cursor_row - 1,
                            console::cursor_scan_lines(display.cursor_start, display.cursor_end)};
    }
    return draw(display.text_page, display, font, frame, cursor);
}

Image render_lines(std::span<const std::uint8_t> cells, const console::Display& display, const Font& font,
                   std::uint64_t frame) {
    return draw(cells, display, font, frame, std::nullopt);
}

}  // namespace raster
