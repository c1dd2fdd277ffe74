/*
 * Makes pictures for recording tests and runs commands on their behalf. text_screen fills a text
 * page from a seeded generator and renders it with a made-up font, solid and colour_bands build
 * plain pictures directly, and run_command collects a shell command's output, with quoted
 * preparing single words for it.
 */
#include "recording/recording_test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "console/machine.h"

namespace recording_test {

namespace {

// Glyphs with strokes and bars as letters have, different for each code, so that an encoder
// meets the edges that text has.
raster::Font letter_like_font() {
    raster::Font font;
    for (unsigned code = 0; code < 256; ++code) {
        raster::Glyph& glyph = font.glyphs[code];
        if (code == ' ') continue;
        // Two stems and two bars depend on the code: 'A' (65) has stems 0x10 and 0x02 and bars in
        // rows 3 and 11. Codes less than 225 apart get different glyphs.
        const unsigned left = 0x40U >> (code % 3), right = 0x02U << (code / 3 % 3);
        for (unsigned row = 3; row < 13; ++row) glyph[row] = static_cast<std::uint8_t>(left | right);
        glyph[3 + code % 5] = 0x7E;
        glyph[8 + code / 5 % 5] = 0x7E;
    }
    return font;
}

}  // namespace

raster::Image text_screen(unsigned seed, double fade) {
    console::Display display;
    // Unsigned arithmetic wraps, so one seed gives the same page on every run.
    std::uint32_t random = seed * 2654435761U + 1;
    const auto next = [&random] {
        random = random * 1103515245U + 12345U;
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        return random >> 16;
    };
    // Grey letters on black: 4:2:0 video keeps a colour for every 2 x 2 pixels only, which no
    // encoder's quality could make up for at coloured letters' edges.
    const std::uint8_t greys[] = {0x07, 0x08, 0x0F};
    for (std::size_t cell = 0; cell < display.text_page.size() / 2; ++cell) {
        // Words of letters between spaces.
        const unsigned r = next();
        // About one cell in six is a space; the others run from 'A' to 'z', 58 codes.
        display.text_page[cell * 2] = static_cast<std::uint8_t>(r % 6 == 0 ? ' ' : 'A' + r % 58);
        display.text_page[cell * 2 + 1] = greys[(r >> 4) % 3];
    }
    display.cursor_start = console::cursor_hidden_bit;
    const raster::Font font = letter_like_font();
    raster::Image image = raster::render(display, font, 0);
    if (fade < 1.0) {
        for (std::size_t at = 0; at < image.rgba.size(); ++at) {
            // Alpha, each fourth byte, keeps its value. Adding 0.5 rounds to nearest: 170 at a
            // fade of 0.25 is 42.5 and becomes 43.
            if (at % 4 != 3) image.rgba[at] = static_cast<std::uint8_t>(image.rgba[at] * fade + 0.5);
        }
    }
    return image;
}

raster::Image solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    raster::Image image{raster::image_width, raster::image_height, {}};
    for (int pixel = 0; pixel < image.width * image.height; ++pixel) {
        image.rgba.insert(image.rgba.end(), {red, green, blue, 255});
    }
    return image;
}

raster::Image colour_bands() {
    const std::uint8_t bands[4][3] = {{170, 0, 0}, {0, 170, 85}, {255, 255, 85}, {85, 85, 255}};
    raster::Image image = solid(0, 0, 0);
    for (std::size_t pixel = 0; pixel < image.rgba.size() / 4; ++pixel) {
        // Four bands of 180 pixels cover a width of 720; a wider picture would index past the last
        // band.
        const std::uint8_t* band = bands[pixel % static_cast<std::size_t>(image.width) / 180];
        std::copy(band, band + 3, image.rgba.begin() + static_cast<std::ptrdiff_t>(pixel * 4));
    }
    return image;
}

CommandOutput run_command(const std::string& command) {
    CommandOutput output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.out.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    // A command that did not exit normally, such as one ended by a signal, gives -1.
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

}  // namespace recording_test
