#include "recording/webp_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "posix/transfer.h"

namespace recording {

namespace {

// A key frame at least every 128 changed frames bounds what a player decodes to seek; within
// the last 8 before that the encoder places it where it costs least. Frames are only encoded
// twice (as key and as change) in that window, which keeps the encoding fast.
constexpr int most_frames_between_keys = 128;
constexpr int fewest_frames_between_keys = 120;

// Lossless effort: the presets go from 0 (fastest) to 9 (smallest); 6 is libwebp's own
// default. On pages of text it makes files a third the size of 2's for less than half as much
// time again; 9 saves a few per cent more at a hundred times the time.
constexpr int lossless_preset = 6;

// What a changed pixel of a page of text costs in the file, roughly (a fade of a page 0.015
// bytes, a page scrolled 0.04), for an estimate of the size while the file is in the encoder;
// and a pixel of a key frame, the whole page again however little changed (0.04 to 0.06), which
// over a long recording of small changes (a blink) costs more than the changes themselves.
constexpr double estimated_bytes_per_changed_pixel = 0.03;
constexpr double estimated_bytes_per_key_frame_pixel = 0.05;

std::string system_error_text(int error) { return std::generic_category().message(error); }

int milliseconds_of(std::uint64_t us) { return static_cast<int>((us + 500) / 1000); }

struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

struct PictureFreer {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

// The smallest rectangle holding every pixel that differs between two images of one size, as
// its area.
std::uint64_t changed_area(const raster::Image& before, const raster::Image& after) {
    int left = after.width, right = -1, top = after.height, bottom = -1;
    const auto* a = before.rgba.data();
    const auto* b = after.rgba.data();
    const std::size_t row_bytes = static_cast<std::size_t>(after.width) * 4;
    for (int y = 0; y < after.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * row_bytes;
        if (std::memcmp(a + row, b + row, row_bytes) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < after.width; ++x) {
            if (std::memcmp(a + row + static_cast<std::size_t>(x) * 4, b + row + static_cast<std::size_t>(x) * 4, 4) !=
                0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (bottom < 0) return 0;
    return static_cast<std::uint64_t>(right - left + 1) * static_cast<std::uint64_t>(bottom - top + 1);
}

}  // namespace

struct WebpWriter::State {
    std::filesystem::path path;
    int descriptor = -1;
    bool finished = false;
    AnimationSettings settings;
    std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder;
    WebPConfig config{};
    // The newest frame, held back until the next one's time is known: a frame that would show
    // for less than a millisecond is replaced rather than encoded.
    std::optional<raster::Image> pending;
    int pending_ms = 0;
    std::uint64_t last_us = 0;
    int frames_encoded = 0;
    std::optional<raster::Image> last_encoded;
    std::uint64_t estimated_bytes = 0;
    std::uint64_t written_bytes = 0;

    ~State() { abandon(); }

    // An unfinished or failed file is no animation: it is removed.
    void abandon() {
        if (descriptor < 0) return;
        ::close(descriptor);
        descriptor = -1;
        if (!finished) ::unlink(path.c_str());
    }

    posix::Result<void> encode_pending() {
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return posix::Problem{"libwebp is not the version it was built with"};
        picture.use_argb = 1;
        picture.width = settings.width;
        picture.height = settings.height;
        std::unique_ptr<WebPPicture, PictureFreer> owned(&picture);
        if (!WebPPictureImportRGBA(&picture, pending->rgba.data(), settings.width * 4)) {
            return posix::Problem{"libwebp ran out of memory for a frame"};
        }
        if (!WebPAnimEncoderAdd(encoder.get(), &picture, pending_ms, &config)) {
            return posix::Problem{std::string("libwebp could not encode a frame: ") +
                                  WebPAnimEncoderGetError(encoder.get())};
        }
        // The encoder's key frames come every most_frames_between_keys changed frames at most.
        const double whole = static_cast<double>(settings.width) * settings.height;
        estimated_bytes += static_cast<std::uint64_t>(frames_encoded % most_frames_between_keys == 0
                                                          ? whole * estimated_bytes_per_key_frame_pixel
                                                          : static_cast<double>(changed_area(*last_encoded, *pending)) *
                                                                estimated_bytes_per_changed_pixel);
        last_encoded = std::move(pending);
        pending.reset();
        ++frames_encoded;
        return {};
    }
};

WebpWriter::WebpWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
WebpWriter::WebpWriter(WebpWriter&&) noexcept = default;
WebpWriter& WebpWriter::operator=(WebpWriter&&) noexcept = default;
WebpWriter::~WebpWriter() = default;

posix::Result<WebpWriter> WebpWriter::open(const std::filesystem::path& path, const AnimationSettings& settings) {
    if (settings.width <= 0 || settings.height <= 0 || settings.width > WEBP_MAX_DIMENSION ||
        settings.height > WEBP_MAX_DIMENSION) {
        return posix::Problem{"cannot write " + path.string() + ": a WebP animation cannot be " +
                              std::to_string(settings.width) + " x " + std::to_string(settings.height) + " pixels"};
    }
    auto state = std::make_unique<State>();
    state->path = path;
    state->settings = settings;

    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&state->config)) {
        return posix::Problem{"libwebp is not the version it was built with"};
    }
    options.anim_params.loop_count = settings.loop ? 0 : 1;  // 0: for ever
    options.anim_params.bgcolor = 0xFF000000;                // opaque black, as the screen's border
    options.minimize_size = 0;
    options.allow_mixed = 0;
    options.kmin = fewest_frames_between_keys;
    options.kmax = most_frames_between_keys;
    if (!WebPConfigLosslessPreset(&state->config, lossless_preset)) {
        return posix::Problem{"libwebp does not take its own lossless preset"};
    }
    state->encoder.reset(WebPAnimEncoderNew(settings.width, settings.height, &options));
    if (!state->encoder) return posix::Problem{"libwebp could not start an animation"};

    // Made now, so that a path that cannot be written is known before the recording; the
    // animation goes in at finish.
    state->descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (state->descriptor < 0) return posix::Problem{"cannot write " + path.string() + ": " + system_error_text(errno)};
    return WebpWriter(std::move(state));
}

posix::Result<void> WebpWriter::add(const raster::Image& image, std::uint64_t at_us) {
    State& s = *state_;
    if (s.finished) return posix::Problem{"the WebP animation is already finished"};
    if (s.descriptor < 0) return posix::Problem{"the WebP animation could not be written"};
    if (image.width != s.settings.width || image.height != s.settings.height ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return posix::Problem{"a frame of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                              " pixels in an animation of " + std::to_string(s.settings.width) + " x " +
                              std::to_string(s.settings.height)};
    }
    if (s.pending && at_us < s.last_us) return posix::Problem{"a frame earlier than the one before it"};
    // The first frame shows from the recording's start, as in a video.
    const int at_ms = s.pending || s.frames_encoded > 0 ? milliseconds_of(at_us) : 0;
    if (s.pending && at_ms > s.pending_ms) {
        if (posix::Result<void> encoded = s.encode_pending(); !encoded) return encoded;
    }
    s.pending = image;
    s.pending_ms = at_ms;
    s.last_us = at_us;
    return {};
}

posix::Result<void> WebpWriter::finish(std::uint64_t end_us) {
    State& s = *state_;
    if (s.finished) return posix::Problem{"the WebP animation is already finished"};
    if (s.descriptor < 0) return posix::Problem{"the WebP animation could not be written"};
    const auto fail = [&s](std::string text) -> posix::Result<void> {
        s.abandon();
        return posix::Problem{"cannot write " + s.path.string() + ": " + text};
    };
    if (!s.pending) return fail("the recording has no frame");
    if (end_us < s.last_us) return fail("it ends before its last frame");
    int end_ms = milliseconds_of(end_us);
    // The last frame shows for at least a millisecond when there is no other; otherwise one that
    // would show for less is left out, as in add.
    if (end_ms <= s.pending_ms && s.frames_encoded == 0) end_ms = s.pending_ms + 1;
    if (end_ms > s.pending_ms) {
        if (posix::Result<void> encoded = s.encode_pending(); !encoded) return fail(encoded.problem());
    }
    // The end: the time at which the last frame stops showing.
    if (!WebPAnimEncoderAdd(s.encoder.get(), nullptr, end_ms, nullptr)) {
        return fail(std::string("libwebp could not end the animation: ") + WebPAnimEncoderGetError(s.encoder.get()));
    }
    WebPData data;
    WebPDataInit(&data);
    const bool assembled = WebPAnimEncoderAssemble(s.encoder.get(), &data) != 0;
    const std::string assembly_error = assembled ? "" : WebPAnimEncoderGetError(s.encoder.get());
    s.encoder.reset();
    s.last_encoded.reset();
    if (!assembled) {
        WebPDataClear(&data);
        return fail("libwebp could not assemble the animation: " + assembly_error);
    }
    const std::size_t data_size = data.size;
    const posix::Transfer written = posix::write_all(s.descriptor, std::span(data.bytes, data.size));
    WebPDataClear(&data);
    if (written.error != 0) return fail(system_error_text(written.error));
    if (written.bytes != data_size) return fail(system_error_text(ENOSPC));
    if (::fsync(s.descriptor) != 0 && errno != EINVAL) return fail(system_error_text(errno));
    const int descriptor = std::exchange(s.descriptor, -1);
    if (::close(descriptor) != 0 && errno != EINTR) {
        s.descriptor = -1;
        ::unlink(s.path.c_str());
        return posix::Problem{"cannot write " + s.path.string() + ": " + system_error_text(errno)};
    }
    s.finished = true;
    s.written_bytes = written.bytes;
    return {};
}

std::uint64_t WebpWriter::bytes_so_far() const {
    return state_->finished ? state_->written_bytes : state_->estimated_bytes;
}

}  // namespace recording
