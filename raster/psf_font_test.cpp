#include "raster/psf_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raster {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Glyph g of the fonts made here: its number in its first two rows, then rows 2..15.
Glyph numbered_glyph(unsigned g) {
    Glyph glyph{};
    glyph[0] = static_cast<std::uint8_t>(g);
    glyph[1] = static_cast<std::uint8_t>(g >> 8);
    for (std::size_t row = 2; row < glyph.size(); ++row) glyph[row] = static_cast<std::uint8_t>(row);
    return glyph;
}

void append_glyphs(Bytes& bytes, unsigned count) {
    for (unsigned g = 0; g < count; ++g) {
        const Glyph glyph = numbered_glyph(g);
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
}

void append_u32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes psf1(std::uint8_t mode, std::uint8_t height = 16) {
    Bytes bytes = {0x36, 0x04, mode, height};
    for (unsigned g = 0; g < ((mode & 1) != 0 ? 512U : 256U); ++g) {
        const Glyph glyph = numbered_glyph(g);
        bytes.insert(bytes.end(), glyph.begin(), glyph.begin() + height);
    }
    return bytes;
}

struct Psf2Header {
    std::uint32_t version = 0;
    std::uint32_t header_size = 32;
    std::uint32_t flags = 0;
    std::uint32_t glyph_count = 256;
    std::uint32_t glyph_bytes = 16;
    std::uint32_t height = 16;
    std::uint32_t width = 8;
};

Bytes psf2(const Psf2Header& header, unsigned glyphs = 256) {
    Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t value : {header.version, header.header_size, header.flags, header.glyph_count,
                                header.glyph_bytes, header.height, header.width}) {
        append_u32(bytes, value);
    }
    bytes.resize(std::max<std::size_t>(bytes.size(), header.header_size), 0);
    append_glyphs(bytes, glyphs);
    return bytes;
}

// A PSF 1 table: the entries of glyphs 0..count-1, glyph g's values as given, empty otherwise.
Bytes psf1_table(unsigned count, const std::vector<std::pair<unsigned, std::vector<std::uint16_t>>>& entries) {
    Bytes bytes;
    for (unsigned g = 0; g < count; ++g) {
        for (const auto& [glyph, values] : entries) {
            if (glyph != g) continue;
            for (std::uint16_t value : values) {
                bytes.push_back(static_cast<std::uint8_t>(value));
                bytes.push_back(static_cast<std::uint8_t>(value >> 8));
            }
        }
        bytes.push_back(0xFF);
        bytes.push_back(0xFF);
    }
    return bytes;
}

Bytes psf2_table(unsigned count, const std::vector<std::pair<unsigned, Bytes>>& entries) {
    Bytes bytes;
    for (unsigned g = 0; g < count; ++g) {
        for (const auto& [glyph, utf8] : entries) {
            if (glyph == g) bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        }
        bytes.push_back(0xFF);
    }
    return bytes;
}

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

void expect_glyphs_in_place(const Font& font) {
    for (unsigned code = 0; code < 256; ++code) EXPECT_EQ(font.glyphs[code], numbered_glyph(code)) << code;
}

TEST(PsfFont, BothVersionsWithoutATableInFileOrder) {
    const Bytes fonts[] = {psf1(0x00),
                           psf1(0x01),
                           psf2({}),
                           psf2({.glyph_count = 300}, 300),
                           psf2({.header_size = 40}),
                           joined(psf1(0x00), Bytes(10, 0xEE))};
    for (const Bytes& bytes : fonts) {
        const posix::Result<Font> read = read_psf(bytes);
        ASSERT_TRUE(read) << read.problem();
        expect_glyphs_in_place(read.value());
    }
}

// A font written as PSF 1 is the file of 256 glyphs without a table, and reads back the same.
TEST(PsfFont, AWrittenFontReadsBackGlyphForGlyph) {
    Font font;
    for (unsigned code = 0; code < 256; ++code) font.glyphs[code] = numbered_glyph(code);
    const Bytes written = write_psf1(font);
    EXPECT_EQ(written, psf1(0x00));
    const posix::Result<Font> read = read_psf(written);
    ASSERT_TRUE(read) << read.problem();
    expect_glyphs_in_place(read.value());
}

// Code C4h shows U+2500 (─), DBh U+2588 (█), 41h 'A'. An entry's sequences do not count.
TEST(PsfFont, TheUnicodeTablePlacesGlyphsInCodePage437Order) {
    const Bytes psf1_entries = psf1_table(512, {{0x05, {0xFFFE, 0x2500, 0x0301}},
                                                {0x10, {0x00C4, 0x2500}},
                                                {0x11, {0x2500}},
                                                {300, {0x2588}},
                                                {0xC4, {0x00B7}}});
    const Bytes psf2_entries = psf2_table(512, {{0x05, {0xFE, 0xE2, 0x94, 0x80, 0xCC, 0x81}},
                                                {0x10, {0xC3, 0x84, 0xE2, 0x94, 0x80}},
                                                {0x11, {0xE2, 0x94, 0x80}},
                                                {300, {0xE2, 0x96, 0x88}},
                                                {0xC4, {0xC2, 0xB7}}});
    const Bytes fonts[] = {joined(psf1(0x03), psf1_entries), joined(psf1(0x05), psf1_entries),
                           joined(psf2({.flags = 1, .glyph_count = 512}, 512), psf2_entries)};
    for (const Bytes& bytes : fonts) {
        const posix::Result<Font> read = read_psf(bytes);
        ASSERT_TRUE(read) << read.problem();
        const Font& font = read.value();
        EXPECT_EQ(font.glyphs[0xC4], numbered_glyph(0x10));
        EXPECT_EQ(font.glyphs[0xDB], numbered_glyph(300));
        EXPECT_EQ(font.glyphs[0xFA], numbered_glyph(0xC4));  // U+00B7, the middle dot
        EXPECT_EQ(font.glyphs['A'], numbered_glyph('A'));    // not listed: its own place
        EXPECT_EQ(font.glyphs[0x8E], numbered_glyph(0x10));  // U+00C4, Ä
    }
}

TEST(PsfFont, MistakesAreNamed) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* problem;
    };
    Bytes header_past_end = psf2({});
    header_past_end[8] = 0xA0;  // 100,000: 00 01 86 A0
    header_past_end[9] = 0x86;
    header_past_end[10] = 0x01;
    Bytes bad_utf8 = joined(psf2({.flags = 1}), psf2_table(256, {{7, {0x80}}}));
    Bytes cut_utf8 = joined(psf2({.flags = 1}), psf2_table(255, {}));
    cut_utf8.insert(cut_utf8.end(), {0xE2, 0x94});
    const Case cases[] = {
        {"empty", {}, "is not a PSF font"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "is not a PSF font"},
        {"a PSF 1 header cut short", {0x36, 0x04, 0x00}, "ends within its PSF 1 header"},
        {"a PSF 2 header cut short", {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}, "ends within its PSF 2 header"},
        {"another PSF 2 version", psf2({.version = 1}), "version 1"},
        {"a header too small", psf2({.header_size = 16}), "header size of 16"},
        {"a header past the end", header_past_end, "header size of 100000"},
        {"glyph bytes that do not fit", psf2({.glyph_bytes = 17}), "17 bytes a glyph"},
        {"8 x 14", psf1(0x00, 14), "8 x 14 pixels"},
        {"9 x 16", psf2({.glyph_bytes = 32, .width = 9}), "9 x 16 pixels"},
        {"8 x 8", psf2({.glyph_bytes = 8, .height = 8}), "8 x 8 pixels"},
        {"too few glyphs", psf2({.glyph_count = 128}, 128), "128 glyphs, fewer than the 256"},
        {"more glyphs than bytes", psf2({.glyph_count = 0xFFFF'FFFF}), "ends within its glyphs"},
        {"a table announced, none there", psf1(0x02), "ends within the Unicode table, in the entry of glyph 0"},
        {"a PSF 2 table cut short", joined(psf2({.flags = 1}), psf2_table(200, {})), "glyph 200"},
        {"a character cut short", cut_utf8, "ends within the Unicode table, in the entry of glyph 255"},
        {"no UTF-8", bad_utf8, "no UTF-8 in the Unicode table, in the entry of glyph 7"},
    };
    for (const Case& c : cases) {
        const posix::Result<Font> read = read_psf(c.bytes);
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(read.problem().find(c.problem), std::string::npos) << c.what << ": " << read.problem();
    }
}

// Every file cut short is refused, and nothing past its end is read (the sanitizers watch).
TEST(PsfFont, EveryTruncationIsRefused) {
    const Bytes fonts[] = {joined(psf1(0x02), psf1_table(256, {{1, {0x263A, 0xFFFE, 0x41, 0x42}}})),
                           joined(psf2({.flags = 1}), psf2_table(256, {{1, {0xE2, 0x98, 0xBA, 0xFE, 0x41}}}))};
    for (const Bytes& whole : fonts) {
        ASSERT_TRUE(read_psf(whole));
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            const posix::Result<Font> read = read_psf(cut);
            EXPECT_FALSE(read) << size;
            EXPECT_FALSE(read.problem().empty()) << size;
        }
    }
}

// Tables of random bytes: a font or a problem, never a read outside the buffer.
TEST(PsfFont, GarbageTablesAreReadWithinTheBuffer) {
    std::uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        Bytes bytes = round % 2 == 0 ? psf1(0x02) : psf2({.flags = 1});
        const std::size_t length = static_cast<std::size_t>(round) * 7;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1103515245U + 12345U;
            bytes.push_back(static_cast<std::uint8_t>(state >> 24 | (i % 3 == 0 ? 0xF0 : 0)));
        }
        const posix::Result<Font> read = read_psf(bytes);
        EXPECT_NE(read.ok(), !read.problem().empty());
    }
}

}  // namespace
}  // namespace raster
