#pragma once

// A recording of a presentation as it plays: the presentation plays as snapshot plays it (in its
// directory, on the machine without a screen, its exports beside it), the keys are pressed at
// their moments on the virtual clock, and what the display shows is written as it comes, to an
// animation (GIF, WebP, video) of the VGA's picture or to an asciicast of the terminal's.
//
// The recording ends when the presentation ends, or once the keys are used up and the program
// has been asking for another for the tail, or at its length, whichever comes first. The output
// is made as a temporary file beside it and renamed into place once whole.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "posix/result.h"
#include "raster/font_file.h"
#include "tools/record_keys.h"

namespace tools {

enum class RecordFormat { gif, cast, webp, mp4, webm };

// The format of an output by its extension, in any letter case; none for another.
std::optional<RecordFormat> record_format_of(const std::filesystem::path& output);

inline constexpr int max_frames_per_second = 240;

struct RecordRequest {
    std::filesystem::path presentation;
    std::filesystem::path output;
    RecordFormat format = RecordFormat::gif;
    std::vector<TimedKey> keys;
    std::uint64_t tail_us = 2'000'000;
    std::optional<std::uint64_t> length_us;
    // The picture, for the image formats, as snapshot takes it.
    int cell_pixels = 9;
    int scale = 1;
    bool aspect = false;
    std::filesystem::path font = raster::default_font_path;
    std::string title;
    bool loop = true;
    int frames_per_second = 70;
};

struct RecordProgress {
    std::uint64_t recorded_us = 0;
    std::uint64_t pictures = 0;  // frames of the output (a video's, so many a second)
    std::uint64_t bytes = 0;     // of the output so far
};

struct RecordSummary {
    RecordProgress recorded;
    // The most frames the front end held at once: one, however long the recording.
    std::size_t most_frames_held = 0;
};

// Why this build cannot write the format, naming the Debian packages it needs; none when it can.
std::optional<std::string> missing_writer(RecordFormat format);

// `progress` is told of each picture as it is written, and of each second of a video's still
// screen. `interrupted` is asked at each picture and each such second: once it says so, the
// recording stops, leaves nothing, and is a problem.
posix::Result<RecordSummary> record_presentation(const RecordRequest& request,
                                                 const std::function<void(const RecordProgress&)>& progress = {},
                                                 const std::function<bool()>& interrupted = {});

}  // namespace tools
