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
    // A writer of `path`; nothing is written there before finish.
    static posix::Result<WebpWriter> open(const std::filesystem::path& path, const AnimationSettings& settings);
    WebpWriter(WebpWriter&&) noexcept;
    WebpWriter& operator=(WebpWriter&&) noexcept;
    ~WebpWriter();

    // Frames come in time order, each of the settings' size: a frame shows from at_us until the
    // next one's time, the last until finish's end_us.
    posix::Result<void> add(const raster::Image& image, std::uint64_t at_us);
    // Writes the whole file.
    posix::Result<void> finish(std::uint64_t end_us);
    // Bytes of the output so far, or an estimate of them, for a progress line.
    std::uint64_t bytes_so_far() const;

private:
    struct State;
    explicit WebpWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace recording
