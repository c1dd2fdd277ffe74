#pragma once

// An animated GIF through giflib, written as the frames come. Each frame has a colour table of
// its own with exactly the colours it shows (the VGA shows 16 at a time, a fade changes them),
// stores only the rectangle that changed since the frame before, and is drawn over it; its
// delay follows recording/gif_delays.h.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "posix/result.h"
#include "raster/raster.h"
#include "recording/animation_settings.h"

namespace recording {

class GifWriter {
public:
    // A writer of `path`, made or emptied. The title goes into a comment.
    static posix::Result<GifWriter> open(const std::filesystem::path& path, const AnimationSettings& settings);
    GifWriter(GifWriter&&) noexcept;
    GifWriter& operator=(GifWriter&&) noexcept;
    ~GifWriter();

    // Frames come in time order, each of the settings' size: a frame shows from at_us until the
    // next one's time, the last until finish's end_us. A frame like the one before adds nothing.
    posix::Result<void> add(const raster::Image& image, std::uint64_t at_us);
    posix::Result<void> finish(std::uint64_t end_us);
    std::uint64_t bytes_so_far() const;

private:
    struct State;
    explicit GifWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace recording
