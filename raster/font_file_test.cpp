#include "raster/font_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "testing/presentation_fixture.h"

namespace raster {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TemporaryDirectory;
using testing_support::write_file;

Bytes gzipped(const Bytes& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// A PSF 1 font without a table whose glyph g has g in every row.
Bytes plain_font() {
    Bytes bytes = {0x36, 0x04, 0x00, 0x10};
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

TEST(Gunzip, UnpacksWithinItsLimit) {
    const Bytes font = plain_font();
    const posix::Result<Bytes> unpacked = gunzip(gzipped(font), font.size());
    ASSERT_TRUE(unpacked) << unpacked.problem();
    EXPECT_EQ(unpacked.value(), font);

    EXPECT_EQ(gunzip(gzipped(font), font.size() - 1).problem(), "unpacks to more than 4099 bytes");
}

TEST(Gunzip, CutOrDamagedStreamsAreRefused) {
    const Bytes whole = gzipped(plain_font());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const posix::Result<Bytes> unpacked =
            gunzip(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), 1 << 20);
        EXPECT_FALSE(unpacked) << size;
        EXPECT_FALSE(unpacked.problem().empty()) << size;
    }
    Bytes damaged = whole;
    damaged[whole.size() - 6] ^= 0xFF;  // the CRC
    const posix::Result<Bytes> unpacked = gunzip(damaged, 1 << 20);
    EXPECT_FALSE(unpacked);
    EXPECT_EQ(unpacked.problem().rfind("is gzip-compressed but damaged", 0), 0U) << unpacked.problem();
}

TEST(FontFile, ReadsPlainAndGzippedFonts) {
    TemporaryDirectory directory;
    const auto plain = directory.path() / "vga.psf";
    const auto packed = directory.path() / "vga.psf.gz";
    write_file(plain, plain_font());
    write_file(packed, gzipped(plain_font()));
    for (const auto& path : {plain, packed}) {
        const posix::Result<Font> read = read_font_file(path);
        ASSERT_TRUE(read) << read.problem();
        EXPECT_EQ(read.value().glyphs[0xC4][3], 0xC4);
    }
}

TEST(FontFile, ProblemsNameTheFile) {
    TemporaryDirectory directory;
    const auto missing = directory.path() / "missing.psf";
    const auto text = directory.path() / "notes.txt";
    const auto cut = directory.path() / "cut.psf.gz";
    write_file(text, Bytes{'h', 'i'});
    const Bytes packed = gzipped(plain_font());
    write_file(cut, Bytes(packed.begin(), packed.begin() + 20));
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {missing, "cannot read the font " + missing.string() + ": No such file or directory"},
        {directory.path(),
         "cannot read the font " + directory.path().string() + ": is a directory, not a regular file"},
        {text, "the font " + text.string() + " is not a PSF font"},
        {cut, "the font " + cut.string() + " is gzip-compressed but ends early"},
    };
    for (const auto& [path, problem] : cases) {
        const posix::Result<Font> read = read_font_file(path);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.problem().rfind(problem, 0), 0U) << read.problem();
    }
}

// Debian's console-data font is the VGA's, in code page 437 order.
TEST(FontFile, TheDefaultFontIsTheVgas) {
    if (!std::filesystem::exists(default_font_path)) GTEST_SKIP() << default_font_path << " is not installed";
    const posix::Result<Font> read = read_font_file(default_font_path);
    ASSERT_TRUE(read) << read.problem();
    const Glyph full_block = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(read.value().glyphs[0xDB], full_block);
    EXPECT_EQ(read.value().glyphs[0xC4], (Glyph{0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(read.value().glyphs[' '], Glyph{});
}

}  // namespace
}  // namespace raster
