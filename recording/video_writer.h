#pragma once

// A video through FFmpeg's libraries: H.264 in MP4 or VP9 in WebM, at a fixed frame rate, in a
// pixel format that browsers and video sites play (yuv420p).

#include <cstdint>
#include <filesystem>
#include <memory>

#include "posix/result.h"
#include "raster/raster.h"
#include "recording/animation_settings.h"

namespace recording {

enum class VideoFormat { mp4, webm };

class VideoWriter {
public:
    // A writer of `path`, which it writes as the frames come; a width or height that is odd is
    // refused (yuv420p keeps one colour for every 2 x 2 pixels). A writer left unfinished, or one
    // that failed, removes the file.
    static posix::Result<VideoWriter> open(const std::filesystem::path& path, VideoFormat format,
                                           const AnimationSettings& settings);
    VideoWriter(VideoWriter&&) noexcept;
    VideoWriter& operator=(VideoWriter&&) noexcept;
    ~VideoWriter();

    // Frames come in time order, each of the settings' size: a frame shows from at_us until the
    // next one's time, the last until finish's end_us. Each video frame shows the picture that
    // was on view at its own time (before the first frame's time, the first).
    posix::Result<void> add(const raster::Image& image, std::uint64_t at_us);
    // Encodes the frames of the picture on view that start before until_us, as the next add or
    // finish would: a screen held still for long is a frame a retrace, and so many of them take
    // a while, which its caller may spend in steps.
    posix::Result<void> hold_until(std::uint64_t until_us);
    posix::Result<void> finish(std::uint64_t end_us);
    std::uint64_t bytes_so_far() const;
    // The video frames given to the encoder so far: after finish, all of them.
    std::uint64_t frames_so_far() const;

private:
    struct State;
    explicit VideoWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace recording
