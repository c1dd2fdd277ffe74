#include "raster/font_file.h"

#include <zlib.h>

#include <cerrno>

#include "posix/read_file.h"

namespace raster {

namespace {

constexpr std::uint8_t gzip_id1 = 0x1F;
constexpr std::uint8_t gzip_id2 = 0x8B;
constexpr int gzip_window_bits = 16 + MAX_WBITS;  // a gzip header and trailer, the largest window

bool is_gzip(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == gzip_id1 && bytes[1] == gzip_id2;
}

}  // namespace

Unpacked gunzip(std::span<const std::uint8_t> compressed, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK) return {std::nullopt, "cannot start zlib's inflate"};
    std::vector<std::uint8_t> out(limit + 1);  // one byte more tells a stream that is too long
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    const std::string message = stream.msg != nullptr ? stream.msg : "";
    inflateEnd(&stream);
    if (produced > limit) return {std::nullopt, "unpacks to more than " + std::to_string(limit) + " bytes"};
    if (status == Z_STREAM_END) {
        out.resize(produced);
        return {std::move(out), {}};
    }
    if (status == Z_BUF_ERROR) return {std::nullopt, "is gzip-compressed but ends early"};
    return {std::nullopt, "is gzip-compressed but damaged" + (message.empty() ? std::string() : ": " + message)};
}

FontRead read_font_file(const std::filesystem::path& path) {
    const posix::FileContents file = posix::read_file(path, {font_file_limit, true});
    if (file.error != 0) {
        std::string problem = "cannot read the font " + path.string() + ": " + file.problem();
        if (file.error == ENOENT && path == default_font_path) {
            problem += " (the VGA font comes with Debian's console-data package: apt-get install console-data)";
        }
        return {std::nullopt, problem};
    }
    std::span<const std::uint8_t> bytes = file.bytes;
    Unpacked unpacked;
    if (is_gzip(bytes)) {
        unpacked = gunzip(bytes, font_file_limit);
        if (!unpacked.bytes) return {std::nullopt, "the font " + path.string() + " " + unpacked.problem};
        bytes = *unpacked.bytes;
    }
    FontRead font = read_psf(bytes);
    if (!font.font) font.problem = "the font " + path.string() + " " + font.problem;
    return font;
}

}  // namespace raster
