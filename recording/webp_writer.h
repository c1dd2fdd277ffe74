#pragma once

// An animated, lossless WebP through libwebp's animation encoder (libwebpmux).

#include <cstdint>
#include <filesystem>
#include <memory>

#include "posix/result.h"
#include "raster/raster.h"
#include "recording/animation_settings.h"

namespace recording {

class WebpWriter {
public:
    // A writer of `path`, which it makes empty at once, so that a path that cannot be written is
    // known before the recording; the animation goes in at finish. A writer left unfinished, or
    // whose finish failed, removes the file.
    static posix::Result<WebpWriter> open(const std::filesystem::path& path, const AnimationSettings& settings);
    WebpWriter(WebpWriter&&) noexcept;
    WebpWriter& operator=(WebpWriter&&) noexcept;
    ~WebpWriter();

    // Frames come in time order, each of the settings' size: a frame shows from at_us until the
    // next one's time (the first from time 0), the last until finish's end_us. Times are
    // rounded to milliseconds, the format's unit, so that the durations add up to the whole; a
    // frame that would show for less than one is left out.
    posix::Result<void> add(const raster::Image& image, std::uint64_t at_us);
    // Writes the whole file.
    posix::Result<void> finish(std::uint64_t end_us);
    // Bytes of the output so far, or an estimate of them, for a progress line: the encoder holds
    // the animation until finish, so until then the size is estimated from the pixels that
    // changed; after it, the file's size.
    std::uint64_t bytes_so_far() const;

private:
    struct State;
    explicit WebpWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace recording
