#include "recording/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <array>
#include <string>
#include <utility>

namespace recording {

namespace {

std::string ffmpeg_error_text(int error) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(error, text.data(), text.size());
    return text.data();
}

struct FormatFreer {
    void operator()(AVFormatContext* format) const {
        if (format->pb != nullptr) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct DictionaryFreer {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

// The encoder's choices, for text that stays sharp: a low constant quality (text's edges are
// what a lossy codec blurs first), the speeds that keep up with the player's frames, and no
// target bit rate. A still screen repeated costs next to nothing in either codec.
struct Encoding {
    AVCodecID codec;
    const char* container;
    std::array<std::pair<const char*, const char*>, 5> options;
};

Encoding encoding_of(VideoFormat format) {
    if (format == VideoFormat::mp4) {
        // stillimage: less deblocking, which would smear the strokes of the letters.
        return {AV_CODEC_ID_H264,
                "mp4",
                {{{"crf", "18"}, {"preset", "veryfast"}, {"tune", "stillimage"}, {"", ""}, {"", ""}}}};
    }
    return {AV_CODEC_ID_VP9,
            "webm",
            {{{"crf", "30"}, {"b", "0"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}}}};
}

const char* format_name(VideoFormat format) { return format == VideoFormat::mp4 ? "an MP4 video" : "a WebM video"; }

}  // namespace

struct VideoWriter::State {
    std::filesystem::path path;
    AnimationSettings settings;
    std::unique_ptr<AVFormatContext, FormatFreer> format;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    AVStream* stream = nullptr;  // the format's
    std::unique_ptr<AVFrame, FrameFreer> picture;
    std::unique_ptr<AVPacket, PacketFreer> packet;
    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    bool file_made = false;
    bool has_picture = false;
    bool finished = false;
    bool failed = false;
    std::uint64_t last_us = 0;
    std::int64_t next_frame = 0;  // the number of the next video frame to encode
    std::uint64_t written_bytes = 0;

    ~State() { abandon(); }

    // An unfinished or failed file is no video: it is removed.
    void abandon() {
        if (format && format->pb != nullptr) avio_closep(&format->pb);
        if (file_made && !finished) ::unlink(path.c_str());
        file_made = false;
        failed = true;
    }

    posix::Result<void> fail(const std::string& text) {
        abandon();
        return posix::Problem{"cannot write " + path.string() + ": " + text};
    }

    // The microsecond at which video frame n starts: n / fps seconds.
    std::uint64_t frame_start_us(std::int64_t n) const {
        return static_cast<std::uint64_t>(n) * 1'000'000 / static_cast<std::uint64_t>(settings.frames_per_second);
    }

    // Takes every packet the encoder has ready into the file.
    posix::Result<void> drain() {
        for (;;) {
            const int received = avcodec_receive_packet(codec.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
            if (received < 0) return fail("the encoder failed: " + ffmpeg_error_text(received));
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format.get(), packet.get());
            if (written < 0) return fail(ffmpeg_error_text(written));
        }
    }

    // The picture on view as every video frame that starts before `until_us`.
    posix::Result<void> encode_frames_until(std::uint64_t until_us) {
        while (frame_start_us(next_frame) < until_us) {
            picture->pts = next_frame++;
            const int sent = avcodec_send_frame(codec.get(), picture.get());
            if (sent < 0) return fail("the encoder took no frame: " + ffmpeg_error_text(sent));
            if (posix::Result<void> drained = drain(); !drained) return drained;
        }
        return {};
    }
};

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoWriter::VideoWriter(VideoWriter&&) noexcept = default;
VideoWriter& VideoWriter::operator=(VideoWriter&&) noexcept = default;
VideoWriter::~VideoWriter() = default;

posix::Result<VideoWriter> VideoWriter::open(const std::filesystem::path& path, VideoFormat format,
                                             const AnimationSettings& settings) {
    const std::string cannot = "cannot write " + path.string() + ": ";
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0) {
        return posix::Problem{cannot + format_name(format) + " needs an even width and height, not " +
                              std::to_string(settings.width) + " x " + std::to_string(settings.height) + " pixels"};
    }
    if (settings.frames_per_second <= 0) {
        return posix::Problem{cannot + "a video needs a frame rate, not " + std::to_string(settings.frames_per_second) +
                              " frames a second"};
    }
    // The libraries would otherwise write their notes to the user's terminal; every failure
    // comes back here as a problem instead.
    av_log_set_level(AV_LOG_QUIET);

    const Encoding encoding = encoding_of(format);
    const AVCodec* codec = avcodec_find_encoder(encoding.codec);
    if (codec == nullptr) {
        return posix::Problem{cannot + "FFmpeg here has no " + (format == VideoFormat::mp4 ? "H.264" : "VP9") +
                              " encoder"};
    }
    auto state = std::make_unique<State>();
    State& s = *state;
    s.path = path;
    s.settings = settings;

    AVFormatContext* format_context = nullptr;
    if (const int made = avformat_alloc_output_context2(&format_context, nullptr, encoding.container, path.c_str());
        made < 0) {
        return posix::Problem{cannot + ffmpeg_error_text(made)};
    }
    s.format.reset(format_context);
    s.codec.reset(avcodec_alloc_context3(codec));
    s.picture.reset(av_frame_alloc());
    s.packet.reset(av_packet_alloc());
    s.stream = avformat_new_stream(s.format.get(), nullptr);
    if (!s.codec || !s.picture || !s.packet || s.stream == nullptr) return posix::Problem{cannot + "out of memory"};

    AVCodecContext& c = *s.codec;
    c.width = settings.width;
    c.height = settings.height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, settings.frames_per_second};
    c.framerate = AVRational{settings.frames_per_second, 1};
    // The colours are converted with BT.709's matrix, in the video range, and said so, for the
    // players to convert them back alike.
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.color_range = AVCOL_RANGE_MPEG;
    // A key frame every ten seconds at most: a screen that stands still costs a key frame's
    // bytes each time, and a new slide brings its own key frame anyway (a scene cut).
    c.gop_size = 10 * settings.frames_per_second;
    // As many threads as the encoder finds worth it on this machine, rather than libavcodec's one.
    c.thread_count = 0;
    if ((s.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [name, value] : encoding.options) {
        if (*name != '\0') av_dict_set(&options, name, value, 0);
    }
    const int opened = avcodec_open2(&c, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return posix::Problem{cannot + "the encoder did not start: " + ffmpeg_error_text(opened)};
    if (const int copied = avcodec_parameters_from_context(s.stream->codecpar, &c); copied < 0) {
        return posix::Problem{cannot + ffmpeg_error_text(copied)};
    }
    s.stream->time_base = c.time_base;
    s.stream->avg_frame_rate = c.framerate;
    if (!settings.title.empty()) av_dict_set(&s.format->metadata, "title", settings.title.c_str(), 0);

    s.picture->format = c.pix_fmt;
    s.picture->width = c.width;
    s.picture->height = c.height;
    s.picture->colorspace = c.colorspace;
    s.picture->color_primaries = c.color_primaries;
    s.picture->color_trc = c.color_trc;
    s.picture->color_range = c.color_range;
    if (const int got = av_frame_get_buffer(s.picture.get(), 0); got < 0) {
        return posix::Problem{cannot + ffmpeg_error_text(got)};
    }
    s.scaler.reset(sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, AV_PIX_FMT_YUV420P,
                                  SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!s.scaler) return posix::Problem{cannot + "FFmpeg cannot convert RGBA to yuv420p"};
    // From RGB (full range) to BT.709's YUV in the video range.
    sws_setColorspaceDetails(s.scaler.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);

    if (const int made = avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE); made < 0) {
        return posix::Problem{cannot + ffmpeg_error_text(made)};
    }
    s.file_made = true;
    AVDictionary* muxer_options = nullptr;
    // The index at the front, so that a browser starts playing before it has the whole file.
    if (format == VideoFormat::mp4) av_dict_set(&muxer_options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(s.format.get(), &muxer_options);
    av_dict_free(&muxer_options);
    if (header < 0) {
        posix::Result<void> failed = s.fail(ffmpeg_error_text(header));
        return posix::Problem{failed.problem()};
    }
    return VideoWriter(std::move(state));
}

posix::Result<void> VideoWriter::add(const raster::Image& image, std::uint64_t at_us) {
    State& s = *state_;
    if (s.finished) return posix::Problem{"the video is already finished"};
    if (s.failed) return posix::Problem{"the video could not be written"};
    if (image.width != s.settings.width || image.height != s.settings.height ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return posix::Problem{"a frame of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                              " pixels in an animation of " + std::to_string(s.settings.width) + " x " +
                              std::to_string(s.settings.height)};
    }
    if (s.has_picture && at_us < s.last_us) return posix::Problem{"a frame earlier than the one before it"};
    // The frames before this one's time show the picture before it; before the first picture,
    // the first.
    if (s.has_picture) {
        if (posix::Result<void> encoded = s.encode_frames_until(at_us); !encoded) return encoded;
    }
    // The encoder may still hold the last frame it was given: then the picture gets a buffer of
    // its own.
    if (const int writable = av_frame_make_writable(s.picture.get()); writable < 0) {
        return s.fail(ffmpeg_error_text(writable));
    }
    const std::uint8_t* const source[] = {image.rgba.data()};
    const int source_stride[] = {image.width * 4};
    sws_scale(s.scaler.get(), source, source_stride, 0, image.height, s.picture->data, s.picture->linesize);
    s.has_picture = true;
    s.last_us = at_us;
    return {};
}

posix::Result<void> VideoWriter::hold_until(std::uint64_t until_us) {
    State& s = *state_;
    if (s.finished) return posix::Problem{"the video is already finished"};
    if (s.failed) return posix::Problem{"the video could not be written"};
    if (!s.has_picture) return posix::Problem{"no picture to hold yet"};
    if (until_us < s.last_us) return posix::Problem{"a hold earlier than the picture held"};
    return s.encode_frames_until(until_us);
}

posix::Result<void> VideoWriter::finish(std::uint64_t end_us) {
    State& s = *state_;
    if (s.finished) return posix::Problem{"the video is already finished"};
    if (s.failed) return posix::Problem{"the video could not be written"};
    if (!s.has_picture) return s.fail("the recording has no frame");
    if (end_us < s.last_us) return s.fail("it ends before its last frame");
    if (end_us == 0) return s.fail("the recording lasts no time");
    if (posix::Result<void> encoded = s.encode_frames_until(end_us); !encoded) return encoded;
    // The encoder's delayed frames.
    if (const int flushed = avcodec_send_frame(s.codec.get(), nullptr); flushed < 0) {
        return s.fail("the encoder did not end: " + ffmpeg_error_text(flushed));
    }
    if (posix::Result<void> drained = s.drain(); !drained) return drained;
    if (const int trailer = av_write_trailer(s.format.get()); trailer < 0) return s.fail(ffmpeg_error_text(trailer));
    const std::int64_t size = avio_size(s.format->pb);
    if (const int closed = avio_closep(&s.format->pb); closed < 0) return s.fail(ffmpeg_error_text(closed));
    s.finished = true;
    s.written_bytes = size < 0 ? 0 : static_cast<std::uint64_t>(size);
    return {};
}

std::uint64_t VideoWriter::bytes_so_far() const {
    const State& s = *state_;
    if (s.finished) return s.written_bytes;
    if (!s.format || s.format->pb == nullptr) return 0;
    const std::int64_t at = avio_tell(s.format->pb);
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

std::uint64_t VideoWriter::frames_so_far() const { return static_cast<std::uint64_t>(state_->next_frame); }

}  // namespace recording
