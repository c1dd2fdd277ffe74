// Writes the seed corpus of the art fuzz target: one small picture in every format the art
// readers take, each laid out as its writers lay it out, so that the fuzzer starts past every
// reader's header, palette and font.
//
//   art_fuzz_seeds DIRECTORY
//
// The seed_* files in testing/fuzz_corpus/ansi_art are its output; run it again when it changes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/sauce.h"
#include "console/vga_palette.h"
#include "testing/seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
};

// Two rows of `width` cells: a frame line in one colour, then every attribute's colours with a
// blinking (or bright background) cell at the end.
std::vector<std::vector<Cell>> picture(std::size_t width) {
    std::vector<std::vector<Cell>> rows(2, std::vector<Cell>(width, Cell{' ', 0x07}));
    for (Cell& cell : rows[0]) cell = {0xCD, 0x1F};
    for (std::size_t column = 0; column < width && column < 16; ++column)
        rows[1][column] = {0xDB, static_cast<std::uint8_t>(column)};
    rows[1][width - 1] = {'X', 0x9C};
    return rows;
}

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

Bytes cells_of(std::size_t width) {
    Bytes cells;
    for (const auto& row : picture(width)) {
        for (const Cell& cell : row) cells.insert(cells.end(), {cell.character, cell.attribute});
    }
    return cells;
}

Bytes text_palette() {
    Bytes palette;
    for (const std::uint8_t entry : console::attribute_palette) {
        for (std::size_t component = 0; component < 3; ++component)
            palette.push_back(console::standard_palette[entry * 3U + component]);
    }
    return palette;
}

Bytes with_sauce(Bytes file, std::uint8_t data_type, std::uint16_t width, bool ice_colours = false) {
    authoring::Sauce sauce;
    sauce.data_type = data_type;
    sauce.file_type = data_type == authoring::Sauce::binary_text ? static_cast<std::uint8_t>(width / 2) : 1;
    sauce.width = width;
    sauce.height = 2;
    sauce.ice_colours = ice_colours;
    sauce.title = "seed";
    sauce.font_name = "IBM VGA";
    sauce.comment_lines = 1;
    sauce.comments = {"a seed for the art fuzz target"};
    const Bytes suffix = authoring::sauce_suffix(sauce);
    file.insert(file.end(), suffix.begin(), suffix.end());
    return file;
}

Bytes ansi() {
    Bytes out;
    append(out, "\x1b[0;1;37;44m");
    out.insert(out.end(), 80, 0xCD);
    append(out, "\x1b[0m\r\n\x1b[31m\xDB\x1b[1;32m\xDB\x1b[5;33;41mX\x1b[2;10H\x1b[K\x1b[0m\r\n");
    return out;
}

Bytes plain_text() {
    Bytes out;
    append(out, "\xC9\xCD\xCD\xBB plain\r\n\xBA\ttab\r\n\xC8\xCD\xCD\xBC\r\n");
    return out;
}

Bytes pcboard() {
    Bytes out;
    append(out, "@CLS@@X1F");
    out.insert(out.end(), 80, 0xCD);
    append(out, "\r\n@X0C\xDB@X9CX@X07 @POS:20@at 20\r\n");
    return out;
}

Bytes avatar() {
    Bytes out = {0x0C, 0x16, 0x01, 0x1F, 0x19, 0xCD, 80,   0x16, 0x08, 2, 1, 0x16, 0x01,
                 0x0C, 0xDB, 0x16, 0x02, 'X',  0x16, 0x0D, 0x2E, 0xB0, 1, 5, 0x16, 0x07};
    return out;
}

void append_colour(Bytes& out, std::uint8_t colour) {
    const std::uint8_t entry = console::attribute_palette[colour & 15];
    out.push_back(0);
    for (std::size_t component = 0; component < 3; ++component)
        out.push_back(static_cast<std::uint8_t>(console::standard_palette[entry * 3U + component] * 255 / 63));
}

Bytes tundra() {
    Bytes out;
    append(out, "\x18TUNDRA24");
    const auto rows = picture(80);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        out.insert(out.end(), {1, 0, 0, 0, static_cast<std::uint8_t>(row), 0, 0, 0, 0});
        for (std::size_t column = 0; column < 20; ++column) {
            const Cell cell = rows[row][column];
            out.insert(out.end(), {6, cell.character});
            append_colour(out, cell.attribute & 15);
            append_colour(out, cell.attribute >> 4);
        }
        out.insert(out.end(), {2, 'f'});
        append_colour(out, 14);
        out.insert(out.end(), {4, 'b'});
        append_colour(out, 1);
        out.push_back('.');
    }
    return out;
}

// 40 cells a row, with a palette, a font 8 scanlines high and the image compressed (one run of
// each kind), or none of them.
Bytes xbin(bool everything) {
    Bytes out;
    append(out, "XBIN\x1A");
    out.insert(out.end(), {40, 0, 2, 0, static_cast<std::uint8_t>(everything ? 8 : 16)});
    out.push_back(everything ? 0x01 | 0x02 | 0x04 | 0x08 : 0x00);
    if (!everything) {
        const Bytes cells = cells_of(40);
        out.insert(out.end(), cells.begin(), cells.end());
        return out;
    }
    const Bytes palette = text_palette();
    out.insert(out.end(), palette.begin(), palette.end());
    for (std::size_t glyph = 0; glyph < 256; ++glyph) out.insert(out.end(), 8, static_cast<std::uint8_t>(glyph));
    out.insert(out.end(), {0xC0 | 39, 0xCD, 0x1F});                   // 40 of one cell
    out.insert(out.end(), {0x40 | 3, 0xDB, 0x01, 0x02, 0x03, 0x04});  // one character, 4 attributes
    out.insert(out.end(), {0x80 | 2, 0x07, 'a', 'b', 'c'});           // one attribute, 3 characters
    out.insert(out.end(), {0x00 | 0, 'X', 0x9C});                     // one cell as it is
    out.insert(out.end(), {0xC0 | 31, ' ', 0x07});                    // the rest of the row
    return out;
}

Bytes artworx() {
    Bytes out = {1};
    out.insert(out.end(), console::standard_palette.begin(), console::standard_palette.begin() + 192);
    out.insert(out.end(), 4096, 0);
    const Bytes cells = cells_of(80);
    out.insert(out.end(), cells.begin(), cells.end());
    return out;
}

// A window of columns 0 to 39, with runs.
Bytes icedraw() {
    Bytes out;
    append(out, std::string_view("\x04"
                                 "1.4",
                                 4));
    out.insert(out.end(), {0, 0, 0, 0, 39, 0, 1, 0});
    out.insert(out.end(), {1, 0, 40, 0, 0xCD, 0x1F});
    out.insert(out.end(), {0xDB, 0x01, 0xDB, 0x02});
    out.insert(out.end(), {1, 0, 37, 0, ' ', 0x07});
    out.insert(out.end(), {'X', 0x9C});
    out.insert(out.end(), 4096, 0);
    const Bytes palette = text_palette();
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: art_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    using authoring::Sauce;
    const std::vector<testing_support::SeedFile> seeds = {
        {"seed_screen_image.bin", cells_of(80)},
        {"seed_binary_text.bin", with_sauce(cells_of(40), Sauce::binary_text, 40, true)},
        {"seed_sauce.ans", with_sauce(ansi(), Sauce::character_art, 80, true)},
        {"seed_plain.asc", plain_text()},
        {"seed_pcboard.pcb", pcboard()},
        {"seed_avatar.avt", avatar()},
        {"seed_tundra.tnd", tundra()},
        {"seed_plain.xb", xbin(false)},
        {"seed_font_palette_compressed.xb", with_sauce(xbin(true), Sauce::xbin, 40)},
        {"seed_artworx.adf", artworx()},
        {"seed_icedraw.idf", with_sauce(icedraw(), Sauce::binary_text, 40)},
    };
    return testing_support::write_seed_files("art_fuzz_seeds", argv[1], seeds);
}
