#include "raster/font_file.h"

#include <zlib.h>

#include <string>
#include <system_error>
#include <utility>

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

posix::Result<std::vector<std::uint8_t>> gunzip(std::span<const std::uint8_t> compressed, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK) return posix::Problem{"cannot start zlib's inflate"};
    std::vector<std::uint8_t> out(limit + 1);  // one byte more tells a stream that is too long
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    const std::string message = stream.msg != nullptr ? stream.msg : "";
    inflateEnd(&stream);
    if (produced > limit) return posix::Problem{"unpacks to more than " + std::to_string(limit) + " bytes"};
    if (status == Z_STREAM_END) {
        out.resize(produced);
        return out;
    }
    if (status == Z_BUF_ERROR) return posix::Problem{"is gzip-compressed but ends early"};
    return posix::Problem{"is gzip-compressed but damaged" + (message.empty() ? std::string() : ": " + message)};
}

posix::Result<Font> read_font_file(const std::filesystem::path& path) {
    const posix::Result<std::vector<std::uint8_t>> file =
        posix::read_file(path, {.limit = font_file_limit, .regular_only = true, .named = "the font " + path.string()});
    if (!file) {
        std::error_code error;
        if (path == default_font_path &&
            std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
            return posix::Problem{file.problem() +
                                  " (the VGA font comes with Debian's console-data package: apt-get install "
                                  "console-data)"};
        }
        return posix::Problem{file.problem()};
    }
    std::span<const std::uint8_t> bytes = file.value();
    std::vector<std::uint8_t> unpacked;
    if (is_gzip(bytes)) {
        posix::Result<std::vector<std::uint8_t>> gunzipped = gunzip(bytes, font_file_limit.most_bytes);
        if (!gunzipped) return posix::Problem{"the font " + path.string() + " " + gunzipped.problem()};
        unpacked = std::move(gunzipped).value();
        bytes = unpacked;
    }
    posix::Result<Font> font = read_psf(bytes);
    if (!font) return posix::Problem{"the font " + path.string() + " " + font.problem()};
    return font;
}

}  // namespace raster
