// Writes the seed corpus of the PSF font fuzz target: a PSF 1 font, a PSF 2 font with a Unicode
// table (code page 437's characters, a sequence and a character of no code), and the PSF 1
// font gzip-compressed, as the Linux console keeps its fonts.
//
//   psf_font_fuzz_seeds DIRECTORY
//
// The files in testing/fuzz_corpus/psf_font are its output; run it again when it changes.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/utf8.h"
#include "raster/psf_font.h"
#include "testing/seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each glyph's rows a pattern of its code, so that every glyph differs.
raster::Font pattern_font() {
    raster::Font font;
    for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
        for (std::size_t row = 0; row < font.glyphs[code].size(); ++row)
            font.glyphs[code][row] = static_cast<std::uint8_t>(code ^ (row * 17));
    }
    return font;
}

void append_u32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_utf8(Bytes& out, char32_t code_point) {
    std::string text;
    console::append_utf8(text, code_point);
    out.insert(out.end(), text.begin(), text.end());
}

Bytes psf2_with_table(const raster::Font& font) {
    Bytes out = {0x72, 0xB5, 0x4A, 0x86};
    for (const std::uint32_t field : {0U, 32U, 1U, 256U, 16U, 16U, 8U}) append_u32(out, field);
    // The glyphs in reverse order, which the table puts back.
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        const auto& rows = font.glyphs[255 - glyph];
        out.insert(out.end(), rows.begin(), rows.end());
    }
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        append_utf8(out, console::cp437_to_unicode[255 - glyph]);
        if (glyph == 0) {
            out.push_back(0xFE);  // a sequence: e and a combining acute accent
            append_utf8(out, U'e');
            append_utf8(out, U'\u0301');
        }
        if (glyph == 1) append_utf8(out, U'\u20AC');
        out.push_back(0xFF);
    }
    return out;
}

Bytes gzipped(const Bytes& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: psf_font_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    const raster::Font font = pattern_font();
    const Bytes psf1 = raster::write_psf1(font);
    const std::vector<testing_support::SeedFile> seeds = {
        {"psf1.psf", psf1}, {"psf2_table.psf", psf2_with_table(font)}, {"psf1.psf.gz", gzipped(psf1)}};
    return testing_support::write_seed_files("psf_font_fuzz_seeds", argv[1], seeds);
}
