// Fuzz target for the PSF font reader, plain and through gzip. Whatever the bytes: a font read
// is written back as PSF 1 and read again glyph for glyph; a refusal says why. A gzip stream is
// unpacked within its limit or refused; the bytes gzip-compressed here unpack to themselves, or
// to a refusal when one byte more than the limit allows or the stream is cut short, and the
// font read through them is the font read from them.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "raster/font_file.h"
#include "raster/psf_font.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest PSF font there is, a PSF 2 of 512 glyphs of 32 x 32, fits in this many bytes.
constexpr std::size_t unpacked_limit = 64 * 1024 + 4096;

void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "PSF font fuzz: %s\n", property);
    std::abort();
}

Bytes gzipped(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    check(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK,
          "zlib's deflate does not start");
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    check(deflate(&stream, Z_FINISH) == Z_STREAM_END, "zlib's deflate does not finish");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The font of the bytes, checked.
posix::Result<raster::Font> read_checked(std::span<const std::uint8_t> bytes) {
    posix::Result<raster::Font> font = raster::read_psf(bytes);
    if (!font) {
        check(!font.problem().empty(), "a font is refused without saying why");
        return font;
    }
    const Bytes written = raster::write_psf1(font.value());
    check(written.size() == 4 + 256 * 16, "the PSF 1 written is not 256 glyphs of 16 bytes");
    const posix::Result<raster::Font> again = raster::read_psf(written);
    check(again.ok() && again.value().glyphs == font.value().glyphs, "the font written is not read back");
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const posix::Result<raster::Font> font = read_checked(bytes);

    // The bytes as a gzip stream, as a .psf.gz file would hold them.
    const posix::Result<Bytes> unpacked = raster::gunzip(bytes, unpacked_limit);
    if (unpacked) {
        check(unpacked.value().size() <= unpacked_limit, "gunzip gives more than its limit");
        static_cast<void>(read_checked(unpacked.value()));
    } else {
        check(!unpacked.problem().empty(), "gunzip refuses without saying why");
    }

    // The bytes compressed, which must come back as they are.
    const Bytes packed = gzipped(bytes);
    const posix::Result<Bytes> back = raster::gunzip(packed, size);
    check(back.ok() && back.value() == Bytes(bytes.begin(), bytes.end()), "gzip's stream does not unpack to its bytes");
    if (size > 0) check(!raster::gunzip(packed, size - 1).ok(), "a stream longer than the limit is unpacked");
    check(!raster::gunzip(std::span(packed).first(packed.size() - 1), size).ok(), "a stream cut short is unpacked");
    const posix::Result<raster::Font> through = raster::read_psf(back.value());
    check(through.ok() == font.ok() && (!font.ok() || through.value().glyphs == font.value().glyphs),
          "the font through gzip is not the font");
    return 0;
}
