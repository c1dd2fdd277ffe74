#include "authoring/art_formats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "authoring/nearest_colour.h"
#include "authoring/text_import.h"
#include "console/vga_palette.h"
#include "testing/screen_cells.h"

namespace authoring {
namespace {

using testing_support::first_difference;
using Bytes = std::vector<std::uint8_t>;

// A picture of 80-cell rows, written out below in each format by a small writer of its own.
struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
};
using Picture = std::vector<std::vector<Cell>>;

// Runs of one character in different colours, of different characters in one colour, of one
// cell repeated, and every attribute byte, bit 7 included; no control codes.
Picture test_picture() {
    Picture picture(3, std::vector<Cell>(80, Cell{' ', 0x07}));
    for (std::size_t column = 0; column < 80; ++column) picture[0][column] = {0xCD, 0x1F};
    picture[0][0] = {0xC9, 0x1F};
    picture[0][79] = {0xBB, 0x1F};
    const std::string title = " textdeck ";
    for (std::size_t i = 0; i < title.size(); ++i) picture[0][35 + i] = {static_cast<std::uint8_t>(title[i]), 0x1E};
    for (std::uint8_t colour = 0; colour < 16; ++colour) picture[1][colour] = {0xDB, colour};
    const std::string word = "Colours";
    for (std::size_t i = 0; i < word.size(); ++i) picture[1][20 + i] = {static_cast<std::uint8_t>(word[i]), 0x4E};
    picture[1][79] = {'X', 0x9C};
    constexpr std::uint8_t shades[] = {0xB0, 0xB1, 0xB2, 0xDB};
    for (std::size_t column = 0; column < 80; ++column)
        picture[2][column] = {shades[column % 4], static_cast<std::uint8_t>(column * 37 % 256)};
    return picture;
}

Bytes cells_of(const Picture& picture) {
    Bytes cells;
    for (const auto& row : picture) {
        for (const Cell& cell : row) {
            cells.push_back(cell.character);
            cells.push_back(cell.attribute);
        }
    }
    return cells;
}

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

std::string ansi_rendition(std::uint8_t attribute) {
    std::string sgr = "\x1b[0;";
    if (attribute & 0x08) sgr += "1;";
    if (attribute & 0x80) sgr += "5;";
    return sgr + "3" + std::to_string(pc_colour_of_ansi(attribute & 7)) + ";4" +
           std::to_string(pc_colour_of_ansi((attribute >> 4) & 7)) + "m";
}

// Every line full, then CR LF: the pending wrap makes that one line.
Bytes ansi_of(const Picture& picture, bool utf8) {
    Bytes out;
    for (const auto& row : picture) {
        int attribute = -1;
        for (const Cell& cell : row) {
            if (cell.attribute != attribute) append(out, ansi_rendition(cell.attribute));
            attribute = cell.attribute;
            if (utf8) {
                append(out, cp437_to_utf8(std::string(1, static_cast<char>(cell.character))));
            } else {
                out.push_back(cell.character);
            }
        }
        append(out, "\r\n");
    }
    return out;
}

Bytes pcboard_of(const Picture& picture) {
    Bytes out;
    constexpr const char* hex = "0123456789ABCDEF";
    for (const auto& row : picture) {
        for (const Cell& cell : row) {
            append(out, std::string("@X") + hex[cell.attribute >> 4] + hex[cell.attribute & 15]);
            out.push_back(cell.character);
        }
        append(out, "\r\n");
    }
    return out;
}

// Attributes with ^V^A, runs of three or more with ^Y, rows placed with ^V^H.
Bytes avatar_of(const Picture& picture) {
    Bytes out = {0x0C};
    for (std::size_t r = 0; r < picture.size(); ++r) {
        const auto& row = picture[r];
        out.insert(out.end(), {0x16, 0x08, static_cast<std::uint8_t>(r + 1), 1});
        for (std::size_t column = 0; column < row.size();) {
            std::size_t run = 1;
            while (column + run < row.size() && row[column + run].character == row[column].character &&
                   row[column + run].attribute == row[column].attribute)
                ++run;
            out.insert(out.end(), {0x16, 0x01, row[column].attribute});
            if (run >= 3) {
                out.insert(out.end(), {0x19, row[column].character, static_cast<std::uint8_t>(run)});
            } else {
                for (std::size_t i = 0; i < run; ++i) out.push_back(row[column].character);
            }
            column += run;
        }
    }
    return out;
}

void append_colour(Bytes& out, Rgb colour) { out.insert(out.end(), {0, colour.red, colour.green, colour.blue}); }

// Each row placed, each cell with both its colours; drawn with iCE colours for bit 7.
Bytes tundra_of(const Picture& picture) {
    Bytes out;
    append(out, "\x18TUNDRA24");
    for (std::size_t r = 0; r < picture.size(); ++r) {
        out.insert(out.end(), {1, 0, 0, 0, static_cast<std::uint8_t>(r), 0, 0, 0, 0});
        for (const Cell& cell : picture[r]) {
            out.insert(out.end(), {6, cell.character});
            append_colour(out, vga_colour(cell.attribute & 15));
            append_colour(out, vga_colour(cell.attribute >> 4));
        }
    }
    return out;
}

// Runs per row, chosen greedily, so that a picture like the test's uses all four kinds.
Bytes xbin_compressed(const Picture& picture) {
    Bytes out;
    for (const auto& row : picture) {
        for (std::size_t at = 0; at < row.size();) {
            const auto same = [&](auto field) {
                std::size_t run = 1;
                while (at + run < row.size() && run < 64 && field(row[at + run]) == field(row[at])) ++run;
                return run;
            };
            const std::size_t both = same([](const Cell& c) { return c.character * 256 + c.attribute; });
            const std::size_t characters = same([](const Cell& c) { return c.character; });
            const std::size_t attributes = same([](const Cell& c) { return c.attribute; });
            if (both >= 2) {
                out.insert(out.end(),
                           {static_cast<std::uint8_t>(0xC0 | (both - 1)), row[at].character, row[at].attribute});
                at += both;
            } else if (characters >= 2) {
                out.insert(out.end(), {static_cast<std::uint8_t>(0x40 | (characters - 1)), row[at].character});
                for (std::size_t i = 0; i < characters; ++i) out.push_back(row[at + i].attribute);
                at += characters;
            } else if (attributes >= 2) {
                out.insert(out.end(), {static_cast<std::uint8_t>(0x80 | (attributes - 1)), row[at].attribute});
                for (std::size_t i = 0; i < attributes; ++i) out.push_back(row[at + i].character);
                at += attributes;
            } else {
                out.insert(out.end(), {0x00, row[at].character, row[at].attribute});
                ++at;
            }
        }
    }
    return out;
}

Bytes standard_text_palette() {
    Bytes palette;
    for (const std::uint8_t entry : console::attribute_palette) {
        for (std::size_t component = 0; component < 3; ++component)
            palette.push_back(console::standard_palette[entry * 3U + component]);
    }
    return palette;
}

Bytes xbin_of(const Picture& picture, bool compressed, bool with_palette = false, bool with_font = false) {
    Bytes out;
    append(out, "XBIN\x1A");
    out.insert(out.end(), {80, 0, static_cast<std::uint8_t>(picture.size()), 0, 16});
    out.push_back(static_cast<std::uint8_t>((with_palette ? 1 : 0) | (with_font ? 2 : 0) | (compressed ? 4 : 0)));
    if (with_palette) {
        const Bytes palette = standard_text_palette();
        out.insert(out.end(), palette.begin(), palette.end());
    }
    if (with_font) out.insert(out.end(), 4096, 0x55);
    const Bytes image = compressed ? xbin_compressed(picture) : cells_of(picture);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

Bytes artworx_of(const Picture& picture) {
    Bytes out = {1};
    out.insert(out.end(), console::standard_palette.begin(), console::standard_palette.begin() + 192);
    out.insert(out.end(), 4096, 0);
    const Bytes cells = cells_of(picture);
    out.insert(out.end(), cells.begin(), cells.end());
    return out;
}

// Runs of three or more identical cells as 01h 00h count cell.
Bytes icedraw_of(const Picture& picture) {
    Bytes out;
    append(out, std::string_view("\x04"
                                 "1.4",
                                 4));
    out.insert(out.end(), {0, 0, 0, 0, 79, 0, static_cast<std::uint8_t>(picture.size() - 1), 0});
    for (const auto& row : picture) {
        for (std::size_t at = 0; at < row.size();) {
            std::size_t run = 1;
            while (at + run < row.size() && row[at + run].character == row[at].character &&
                   row[at + run].attribute == row[at].attribute)
                ++run;
            if (run >= 3) {
                out.insert(out.end(), {1, 0, static_cast<std::uint8_t>(run), 0, row[at].character, row[at].attribute});
                at += run;
            } else {
                out.insert(out.end(), {row[at].character, row[at].attribute});
                ++at;
            }
        }
    }
    out.insert(out.end(), 4096, 0);
    const Bytes palette = standard_text_palette();
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

Bytes with_sauce(Bytes file, std::uint8_t data_type, std::uint16_t width, std::uint8_t file_type = 0) {
    Sauce sauce;
    sauce.data_type = data_type;
    sauce.file_type = file_type;
    sauce.width = width;
    const Bytes suffix = sauce_suffix(sauce);
    file.insert(file.end(), suffix.begin(), suffix.end());
    return file;
}

// The file read as its format, which takes it.
ArtImport read(ArtFormat format, const Bytes& file, std::optional<bool> ice_colours = std::nullopt) {
    posix::Result<ArtImport> art = import_art(format, file, ice_colours);
    EXPECT_TRUE(art.ok()) << art_format_name(format) << ": " << art.problem();
    return art ? std::move(art).value() : ArtImport{};
}

TEST(ArtFormats, TheSamePictureInEveryFormatGivesTheSameCells) {
    const Picture picture = test_picture();
    const Bytes expected = cells_of(picture);
    struct Case {
        const char* name;
        ArtFormat format;
        Bytes file;
        std::optional<bool> ice_colours = std::nullopt;
        std::vector<std::string> warnings = {};
    };
    const std::vector<Case> cases = {
        {"bin", ArtFormat::bin, expected},
        {"bin with a SAUCE record", ArtFormat::bin, with_sauce(expected, Sauce::binary_text, 80)},
        {"ans", ArtFormat::ans, ansi_of(picture, false)},
        {"ans saved as UTF-8",
         ArtFormat::ans,
         ansi_of(picture, true),
         std::nullopt,
         {"the art is read as UTF-8 (it is valid UTF-8, every character has a code page 437 form)"}},
        {"ans with SAUCE", ArtFormat::ans, with_sauce(ansi_of(picture, false), Sauce::character_art, 80, 1)},
        {"pcb", ArtFormat::pcb, pcboard_of(picture)},
        {"avt", ArtFormat::avt, avatar_of(picture)},
        {"tnd", ArtFormat::tnd, tundra_of(picture), true},
        {"xb", ArtFormat::xb, xbin_of(picture, false)},
        {"xb compressed", ArtFormat::xb, xbin_of(picture, true)},
        {"xb with the standard palette", ArtFormat::xb, xbin_of(picture, true, true)},
        {"xb with SAUCE", ArtFormat::xb, with_sauce(xbin_of(picture, true), Sauce::xbin, 80)},
        {"adf", ArtFormat::adf, artworx_of(picture)},
        {"idf", ArtFormat::idf, icedraw_of(picture)},
        {"idf with SAUCE", ArtFormat::idf, with_sauce(icedraw_of(picture), Sauce::binary_text, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtImport art = read(c.format, c.file, c.ice_colours);
        EXPECT_EQ(art.lines, 3U);
        EXPECT_EQ(first_difference(expected, art.image), "");
        EXPECT_EQ(art.warnings, c.warnings);
    }
}

TEST(ArtFormats, PlainTextArtDrawsEveryByteButLineEnds) {
    const std::string text =
        "\xC9\xCD\xBB \x1b[31m\r\n\xBA\t|\x1A"
        "after";
    Picture picture(2, std::vector<Cell>(80, Cell{' ', 0x07}));
    const std::string first = "\xC9\xCD\xBB \x1b[31m";
    for (std::size_t i = 0; i < first.size(); ++i) picture[0][i].character = static_cast<std::uint8_t>(first[i]);
    picture[1][0].character = 0xBA;
    picture[1][8].character = '|';
    const ArtImport art = read(ArtFormat::asc, Bytes(text.begin(), text.end()));
    EXPECT_EQ(first_difference(cells_of(picture), art.image), "");
    EXPECT_TRUE(art.warnings.empty());
}

TEST(ArtFormats, ImagesOfOtherWidthsAreCutOrPaddedTo80Columns) {
    // 160 columns, as art-scene .bin files are unless their SAUCE says otherwise: two rows.
    Bytes wide;
    for (std::size_t cell = 0; cell < 2 * 160; ++cell)
        wide.insert(wide.end(), {static_cast<std::uint8_t>('a' + cell / 160 + (cell % 160 >= 80 ? 10 : 0)), 0x1F});
    Picture cut(2, std::vector<Cell>(80, Cell{'a', 0x1F}));
    for (Cell& cell : cut[1]) cell.character = 'b';
    const std::string too_wide = "the art is 160 columns wide; what lies past column 80 is dropped";
    const ArtImport bin = read(ArtFormat::bin, with_sauce(wide, Sauce::binary_text, 160));
    EXPECT_EQ(first_difference(cells_of(cut), bin.image), "");
    EXPECT_EQ(bin.warnings, std::vector<std::string>{too_wide});

    Bytes xbin;
    append(xbin, "XBIN\x1A");
    xbin.insert(xbin.end(), {160, 0, 2, 0, 16, 0});
    xbin.insert(xbin.end(), wide.begin(), wide.end());
    const ArtImport xb = read(ArtFormat::xb, xbin);
    EXPECT_EQ(first_difference(cells_of(cut), xb.image), "");
    EXPECT_EQ(xb.warnings, std::vector<std::string>{too_wide});

    // 40 columns: the rest of each line blank, as art that narrow never draws there.
    Bytes narrow;
    for (std::size_t cell = 0; cell < 60; ++cell) narrow.insert(narrow.end(), {'n', 0x2A});
    Picture padded(2, std::vector<Cell>(80, Cell{' ', 0x07}));
    for (std::size_t column = 0; column < 40; ++column) padded[0][column] = {'n', 0x2A};
    for (std::size_t column = 0; column < 20; ++column) padded[1][column] = {'n', 0x2A};
    const ArtImport bin40 = read(ArtFormat::bin, with_sauce(narrow, Sauce::binary_text, 40));
    EXPECT_EQ(first_difference(cells_of(padded), bin40.image), "");
    EXPECT_TRUE(bin40.warnings.empty());
}

TEST(ArtFormats, AtTheirOwnWidthImagesKeepEveryColumn) {
    Bytes wide;
    for (std::size_t cell = 0; cell < 2 * 160; ++cell)
        wide.insert(wide.end(), {static_cast<std::uint8_t>('a' + cell % 26), static_cast<std::uint8_t>(cell / 160)});
    Bytes xbin;
    append(xbin, "XBIN\x1A");
    xbin.insert(xbin.end(), {160, 0, 2, 0, 16, 0});
    xbin.insert(xbin.end(), wide.begin(), wide.end());
    Bytes ansi;
    for (std::size_t cell = 0; cell < 2 * 160; ++cell) ansi.push_back(wide[cell * 2]);
    struct Case {
        ArtFormat format;
        Bytes file;
        bool colours;  // whether the file's attributes are ansi's 7
    };
    const Case cases[] = {
        {ArtFormat::bin, with_sauce(wide, Sauce::binary_text, 160), true},
        {ArtFormat::xb, xbin, true},
        {ArtFormat::ans, with_sauce(ansi, Sauce::character_art, 160), false},
    };
    for (const Case& c : cases) {
        posix::Result<ArtImport> art = import_art(c.format, c.file, std::nullopt, std::nullopt, ArtWidth::own);
        ASSERT_TRUE(art.ok()) << art_format_name(c.format) << ": " << art.problem();
        EXPECT_EQ(art.value().columns, 160U) << art_format_name(c.format);
        EXPECT_EQ(art.value().lines, 2U) << art_format_name(c.format);
        ASSERT_EQ(art.value().image.size(), 2 * 160 * 2U) << art_format_name(c.format);
        for (std::size_t at = 0; at < art.value().image.size(); at += 2) {
            ASSERT_EQ(art.value().image[at], wide[at]) << art_format_name(c.format) << " cell " << at / 2;
            ASSERT_EQ(art.value().image[at + 1], c.colours ? wide[at + 1] : 0x07) << art_format_name(c.format);
        }
        EXPECT_TRUE(art.value().warnings.empty()) << art_format_name(c.format);
    }
    // Narrower art keeps its own width too; the screen's stays 80.
    const Bytes narrow = with_sauce(Bytes(40 * 2, 'n'), Sauce::binary_text, 40);
    EXPECT_EQ(import_art(ArtFormat::bin, narrow, std::nullopt, std::nullopt, ArtWidth::own).value().columns, 40U);
    EXPECT_EQ(import_art(ArtFormat::bin, narrow).value().columns, 80U);
}

TEST(ArtFormats, OwnFontsAndPalettesAreKeptForPictures) {
    const Picture picture = test_picture();
    const ArtImport plain = read(ArtFormat::xb, xbin_of(picture, false));
    EXPECT_TRUE(plain.font.empty());
    EXPECT_FALSE(plain.palette);
    const Bytes palette = standard_text_palette();
    const std::array<std::uint8_t, 48> standard = [&] {
        std::array<std::uint8_t, 48> colours{};
        std::copy(palette.begin(), palette.end(), colours.begin());
        return colours;
    }();
    for (const ArtImport& art :
         {read(ArtFormat::xb, xbin_of(picture, false, true, true)), read(ArtFormat::adf, artworx_of(picture)),
          read(ArtFormat::idf, icedraw_of(picture))}) {
        EXPECT_EQ(art.font.size(), 4096U);
        EXPECT_EQ(art.font_height, 16U);
        ASSERT_TRUE(art.palette);
        EXPECT_EQ(*art.palette, standard);
    }
    EXPECT_EQ(read(ArtFormat::xb, xbin_of(picture, false, true, true)).font[100], 0x55);
    Bytes wide_font = xbin_of(picture, false, false, true);
    wide_font[10] |= 0x10;  // 512 characters
    wide_font.insert(wide_font.begin() + 11 + 4096, 4096, 0x66);
    const ArtImport bank = read(ArtFormat::xb, wide_font);
    ASSERT_EQ(bank.font.size(), 8192U);
    EXPECT_EQ(bank.font[4095], 0x55);
    EXPECT_EQ(bank.font[4096], 0x66);
}

TEST(ArtFormats, OwnPalettesAndFontsAreWarnings) {
    const Picture picture = test_picture();
    const std::string xbin_font =
        "the XBin has a font of its own (256 characters, 16 scanlines high); the player draws the standard VGA font";
    EXPECT_EQ(read(ArtFormat::xb, xbin_of(picture, false, false, true)).warnings, std::vector<std::string>{xbin_font});

    Bytes xbin = xbin_of(picture, false, true);
    xbin[11 + 6 * 3 + 1] = 42;  // brown as dark yellow
    EXPECT_EQ(read(ArtFormat::xb, xbin).warnings,
              std::vector<std::string>{"the XBin's palette is not the standard VGA palette (colour 6 is 42, 42, 0 "
                                       "where the standard one is 42, 21, 0); the player shows the standard colours"});

    Bytes artworx = artworx_of(picture);
    artworx[1 + 57 * 3 + 2] = 40;  // entry 57, colour 9
    EXPECT_EQ(read(ArtFormat::adf, artworx).warnings,
              std::vector<std::string>{"the ArtWorx file's palette is not the standard VGA palette (colour 9 is 21, "
                                       "21, 40 where the standard one is 21, 21, 63); the player shows the standard "
                                       "colours"});

    Bytes icedraw = icedraw_of(picture);
    icedraw[icedraw.size() - 1] = 0;  // white's blue
    ASSERT_EQ(read(ArtFormat::idf, icedraw).warnings.size(), 1U);
    EXPECT_NE(read(ArtFormat::idf, icedraw).warnings[0].find("colour 15 is 63, 63, 0"), std::string::npos);
}

TEST(ArtFormats, FilesThatAreNotOfTheirFormatAreRefused) {
    const Picture picture = test_picture();
    Bytes short_xbin = xbin_of(picture, false, true);
    short_xbin.resize(11 + 20);
    Bytes bad_window = icedraw_of(picture);
    bad_window[4] = 50;  // the window from column 51 to column 11
    bad_window[8] = 10;
    const struct {
        ArtFormat format;
        Bytes file;
        const char* error;
    } cases[] = {
        {ArtFormat::xb,
         {'X', 'B', 'I', 'X', 0x1A, 80, 0, 1, 0, 16, 0},
         "it does not start as XBin files do (\"XBIN\" and 1Ah)"},
        {ArtFormat::xb, short_xbin, "it ends inside its palette"},
        {ArtFormat::tnd,
         {'T', 'U', 'N', 'D', 'R', 'A'},
         "it does not start as TundraDraw files do (18h and \"TUNDRA24\")"},
        {ArtFormat::adf, Bytes(100, 0), "it ends inside its palette, before any image"},
        {ArtFormat::adf, Bytes(1000, 0), "it ends inside its font, before any image"},
        {ArtFormat::idf, {4, '1', '.', '3'}, "it does not start as iCE Draw files do (04h and \"1.4\")"},
        {ArtFormat::idf, bad_window, "its window ends at column 11, left of where it starts"},
        {ArtFormat::idf, {4, '1', '.', '4', 0, 0, 0, 0, 79, 0, 0, 0}, "it is too short to hold its font and palette"},
    };
    for (const auto& c : cases) EXPECT_EQ(import_art(c.format, c.file).problem(), c.error);
}

TEST(ArtFormats, ImagesCutShortAreDrawnAsFarAsTheyGo) {
    Bytes xbin = xbin_of(test_picture(), true);
    xbin.resize(xbin.size() - 10);
    const ArtImport art = read(ArtFormat::xb, xbin);
    EXPECT_EQ(art.warnings,
              std::vector<std::string>{"the XBin's image ends after 2 of its 3 lines; the rest is not drawn"});
    EXPECT_EQ(art.lines, 3U);

    Bytes tundra = tundra_of(test_picture());
    tundra.resize(tundra.size() - 3);
    EXPECT_EQ(read(ArtFormat::tnd, tundra, true).warnings,
              std::vector<std::string>{"the file ends inside a TundraDraw command, which is dropped"});
}

TEST(ArtFormats, TundraColoursAreTheNearestVgaColours) {
    Bytes tundra;
    append(tundra, "\x18TUNDRA24");
    tundra.insert(tundra.end(), {2, 'a', 0, 255, 128, 0});  // orange: brown
    tundra.insert(tundra.end(), {4, 'b', 0, 0, 0, 180});    // dark blue: blue
    tundra.insert(tundra.end(), {'c', 1, 0, 0, 0, 1, 0, 0, 0, 3, 'd'});
    const ArtImport art = read(ArtFormat::tnd, tundra);
    const Bytes expected = testing_support::expected_image(
        2, {testing_support::cell(1, 1, 'a', 0x06), testing_support::cell(2, 1, 'b', 0x16),
            testing_support::cell(3, 1, 'c', 0x16), testing_support::cell(4, 2, 'd', 0x16)});
    EXPECT_EQ(first_difference(expected, art.image), "");
    EXPECT_EQ(art.warnings,
              std::vector<std::string>{"2 colours are not among the PC's 16 and are drawn in the nearest VGA colour "
                                       "(the first: (255, 128, 0))"});
}

// The position command gives the row, then the column, each counted from 0.
TEST(ArtFormats, TundraPositionIsRowThenColumn) {
    Bytes tundra;
    append(tundra, "\x18TUNDRA24");
    tundra.insert(tundra.end(), {1, 0, 0, 0, 1, 0, 0, 0, 5, 'A'});
    const ArtImport art = read(ArtFormat::tnd, tundra);
    EXPECT_EQ(first_difference(testing_support::expected_image(2, {testing_support::cell(6, 2, 'A')}), art.image), "");
}

// Where a file says attribute bit 7 is a bright background, the import says so too.
TEST(ArtFormats, WhichFilesDrawBit7AsABrightBackground) {
    const Picture picture = test_picture();
    const Bytes cells = cells_of(picture);
    Bytes flagged_bin = cells;
    Sauce sauce;
    sauce.data_type = Sauce::binary_text;
    sauce.width = 80;
    sauce.ice_colours = true;
    const Bytes suffix = sauce_suffix(sauce);
    flagged_bin.insert(flagged_bin.end(), suffix.begin(), suffix.end());
    const struct {
        const char* name;
        ArtFormat format;
        Bytes file;
        bool bright;
    } cases[] = {
        {"bin", ArtFormat::bin, cells, false},
        {"bin with SAUCE's flag", ArtFormat::bin, flagged_bin, true},
        {"bin with SAUCE, no flag", ArtFormat::bin, with_sauce(cells, Sauce::binary_text, 80), false},
        {"adf", ArtFormat::adf, artworx_of(picture), true},
        {"idf", ArtFormat::idf, icedraw_of(picture), true},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.format, c.file).ice_colours, c.bright) << c.name;
}

// A width given for a .bin file makes its rows, with or without a SAUCE record that says
// another; art wider than 80 columns is cut there with a warning.
TEST(ArtFormats, BinaryRowsAreAsWideAsTheWidthGiven) {
    Bytes cells;
    for (int n = 0; n < 100; ++n) cells.insert(cells.end(), {static_cast<std::uint8_t>('a' + n / 40), 0x1E});
    const auto expected =
        testing_support::expected_image(3, {{1, 1, 40, 'a', 0x1E}, {2, 1, 40, 'b', 0x1E}, {3, 1, 20, 'c', 0x1E}});
    for (const Bytes& file : {cells, with_sauce(cells, Sauce::binary_text, 160)}) {
        posix::Result<ArtImport> art = import_art(ArtFormat::bin, file, std::nullopt, 40);
        ASSERT_TRUE(art.ok());
        EXPECT_EQ(first_difference(expected, art.value().image), "");
        EXPECT_EQ(art.value().warnings, std::vector<std::string>{});
    }
    posix::Result<ArtImport> wide = import_art(ArtFormat::bin, cells, std::nullopt, 90);
    ASSERT_TRUE(wide.ok());
    const auto cut =
        testing_support::expected_image(2, {{1, 1, 40, 'a', 0x1E}, {1, 41, 80, 'b', 0x1E}, {2, 1, 10, 'c', 0x1E}});
    EXPECT_EQ(first_difference(cut, wide.value().image), "");
    EXPECT_EQ(wide.value().warnings,
              std::vector<std::string>{"the art is 90 columns wide; what lies past column 80 is dropped"});
}

TEST(ArtFormats, PcboardCodes) {
    using testing_support::cell;
    const struct {
        const char* name;
        std::string art;
        std::size_t lines;
        std::vector<testing_support::Cells> cells;
        std::vector<std::string> warnings = {};
    } cases[] = {
        {"@X sets the whole attribute",
         "@X1FA@x1FB@X9cC",
         1,
         {cell(1, 1, 'A', 0x1F), cell(2, 1, '@', 0x1F), cell(3, 1, 'x', 0x1F), cell(4, 1, '1', 0x1F),
          cell(5, 1, 'F', 0x1F), cell(6, 1, 'B', 0x1F), cell(7, 1, 'C', 0x9C)}},
        {"@CLS@ clears and homes", "AB\r\nCD@CLS@E", 1, {cell(1, 1, 'E')}},
        {"@POS:nn@ advances with blanks",
         "@X1FA@POS:5@B@POS:2@C",
         1,
         {cell(1, 1, 'A', 0x1F), {1, 2, 4, ' ', 0x1F}, cell(5, 1, 'B', 0x1F), cell(6, 1, 'C', 0x1F)}},
        {"@CLREOL@ clears the rest of the line", "ABC\x1b[2D@X40@CLREOL@", 1, {cell(1, 1, 'A'), {1, 2, 80, ' ', 0x40}}},
        {"session macros draw nothing", "A@BEEP@@PAUSE@@DELAY:10@B", 1, {cell(1, 1, 'A'), cell(2, 1, 'B')}},
        {"what the board fills in is drawn as written",
         "@USER@ a@b.c @DATE@",
         1,
         {cell(1, 1, '@'), cell(2, 1, 'U'), cell(3, 1, 'S'), cell(4, 1, 'E'), cell(5, 1, 'R'), cell(6, 1, '@'),
          cell(8, 1, 'a'), cell(9, 1, '@'), cell(10, 1, 'b'), cell(11, 1, '.'), cell(12, 1, 'c'), cell(14, 1, '@'),
          cell(15, 1, 'D'), cell(16, 1, 'A'), cell(17, 1, 'T'), cell(18, 1, 'E'), cell(19, 1, '@')},
         {"2 PCBoard macros stand for what the board fills in and are drawn as written (the first: @USER@)"}},
        {"ANSI codes too", "\x1b[1;32mA", 1, {cell(1, 1, 'A', 0x0A)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtImport art = read(ArtFormat::pcb, Bytes(c.art.begin(), c.art.end()));
        EXPECT_EQ(first_difference(testing_support::expected_image(c.lines, c.cells), art.image), "");
        EXPECT_EQ(art.warnings, c.warnings);
    }
}

TEST(ArtFormats, AvatarCodes) {
    using testing_support::cell;
    const struct {
        const char* name;
        Bytes art;
        std::size_t lines;
        std::vector<testing_support::Cells> cells;
        std::vector<std::string> warnings = {};
    } cases[] = {
        {"attribute, blink and repeat",
         {0x16, 1, 0x1E, 'A', 0x16, 2, 'B', 0x19, 'C', 3, 0x19, 'D', 0},
         1,
         {cell(1, 1, 'A', 0x1E), cell(2, 1, 'B', 0x9E), {1, 3, 5, 'C', 0x9E}}},
        {"^L clears, homes and sets attribute 3", {'x', '\r', '\n', 'y', 0x0C, 'z'}, 1, {cell(1, 1, 'z', 0x03)}},
        {"moves",
         {0x16, 8,    3, 5,   'A',  0x16, 3, 0x16, 5,    0x16, 5,    'B', 0x16,
          4,    0x16, 6, 'C', 0x16, 8,    1, 1,    0x16, 3,    0x16, 5,   'D'},
         3,
         {cell(5, 3, 'A'), cell(4, 2, 'B'), cell(6, 3, 'C'), cell(1, 1, 'D')}},
        {"clear to the end of the line",
         {'A', 'B', 'C', 0x16, 5, 0x16, 5, 0x16, 1, 0x20, 0x16, 7},
         1,
         {cell(1, 1, 'A'), {1, 2, 80, ' ', 0x20}}},
        {"areas blanked and filled from the cursor",
         {0x16, 8, 2, 3, 0x16, 0x0D, 0x1F, '#', 2, 3, 0x16, 0x0C, 0x40, 1, 2, 'E'},
         3,
         {{2, 5, 5, '#', 0x1F}, {3, 3, 5, '#', 0x1F}, {2, 3, 4, ' ', 0x40}, cell(3, 2, 'E', 0x40)}},
        {"a pattern repeated",
         {0x16, 0x19, 2, 'a', 'b', 3},
         1,
         {cell(1, 1, 'a'), cell(2, 1, 'b'), cell(3, 1, 'a'), cell(4, 1, 'b'), cell(5, 1, 'a'), cell(6, 1, 'b')}},
        {"commands that move what is drawn are skipped",
         {'A', 0x16, 9, 'B', 0x16, 0x0A, 1, 1, 1, 25, 80, 'C', 0x16, 0x0E},
         1,
         {cell(1, 1, 'A'), cell(2, 1, 'B'), cell(3, 1, 'C')},
         {"3 Avatar commands that move what is drawn are skipped (the first: ^V^I)"}},
        {"a command cut off by the end of the file", {'A', 0x16, 8, 3}, 1, {cell(1, 1, 'A')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtImport art = read(ArtFormat::avt, c.art);
        EXPECT_EQ(first_difference(testing_support::expected_image(c.lines, c.cells), art.image), "");
        EXPECT_EQ(art.warnings, c.warnings);
    }
}

// Codes that draw many cells from a few bytes draw a bounded number in all.
TEST(ArtFormats, RepeatsAndFillsCannotMakeReadingSlow) {
    Bytes art = {0x16, 0x08, 1, 80};  // the last column: each fill stores a column, asks for 65025 cells
    for (int fill = 0; fill < 1100; ++fill) art.insert(art.end(), {0x16, 0x0D, 0x1F, '#', 255, 255});
    const ArtImport filled = read(ArtFormat::avt, art);
    EXPECT_EQ(filled.lines, 255U);
    ASSERT_EQ(filled.warnings.size(), 1U);
    EXPECT_EQ(filled.warnings[0],
              "the art's repeats and fills would draw more than 67108864 cells; 68 of them are dropped");
}

TEST(ArtFormats, FormatsByNameOrExtension) {
    EXPECT_EQ(art_format_named("xb"), ArtFormat::xb);
    EXPECT_EQ(art_format_named(".ANS"), ArtFormat::ans);
    EXPECT_EQ(art_format_named(".Idf"), ArtFormat::idf);
    EXPECT_EQ(art_format_named("txt"), std::nullopt);
    EXPECT_EQ(art_format_named("xbin"), std::nullopt);
    EXPECT_EQ(art_format_names(), "bin, ans, asc, pcb, avt, tnd, xb, adf, idf");
    for (const std::string_view name : {"bin", "ans", "asc", "pcb", "avt", "tnd", "xb", "adf", "idf"})
        EXPECT_EQ(art_format_name(*art_format_named(name)), name);
}

// Whatever the bytes, each reader gives whole lines, no more than the viewer scrolls.
TEST(ArtFormats, EveryReaderSurvivesEveryTruncationAndNoise) {
    const Picture picture = test_picture();
    const std::vector<std::pair<ArtFormat, Bytes>> files = {
        {ArtFormat::ans, ansi_of(picture, true)},
        {ArtFormat::pcb, pcboard_of(picture)},
        {ArtFormat::avt, avatar_of(picture)},
        {ArtFormat::tnd, tundra_of(picture)},
        {ArtFormat::xb, xbin_of(picture, true, true, true)},
        {ArtFormat::adf, artworx_of(picture)},
        {ArtFormat::idf, icedraw_of(picture)},
    };
    for (const auto& [format, file] : files) {
        for (std::size_t size = 0; size <= file.size(); size += 1 + size / 16) {
            Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            if (!cut.empty()) cut[size / 2] ^= 0xA5;
            const posix::Result<ArtImport> art = import_art(format, cut);
            if (!art) continue;  // refused whole, with nothing drawn
            ASSERT_EQ(art.value().image.size(), art.value().lines * 160) << art_format_name(format) << " " << size;
            ASSERT_LE(art.value().lines, 65535U);
        }
    }
}

}  // namespace
}  // namespace authoring
