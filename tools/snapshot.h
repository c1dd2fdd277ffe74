#pragma once

// Pictures of a presentation as the VGA showed it: the presentation plays on a machine without a
// screen, the keys are pressed, and what the display shows once they are used up, or once the
// presentation has ended, becomes an image.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "posix/result.h"
#include "raster/font_file.h"
#include "raster/raster.h"

namespace tools {

struct SnapshotRequest {
    std::filesystem::path presentation;
    std::vector<console::KeyStroke> keys;
    // The screen on view in the viewer at its full length instead of the page: 80 columns by
    // all its lines, in the display's colours.
    bool whole = false;
    int cell_pixels = 9;  // 9 as the VGA draws the page, or 8 without the ninth columns
    int scale = 1;        // 1 to max_snapshot_scale
    bool aspect = false;  // stretched to 4:3 after the scale
    std::filesystem::path font = raster::default_font_path;
};

inline constexpr int max_snapshot_scale = 8;
// 256 MiB of pixels at four bytes each: far more than any screen needs, far less than a
// machine has.
inline constexpr std::uint64_t max_snapshot_pixels = 64 * 1024 * 1024;

// Key names separated by blanks (console::key_named), in the order they are pressed.
posix::Result<std::vector<console::KeyStroke>> parse_key_names(std::string_view names);

// The picture at frame 0 of the display's clock: blinking characters and the cursor in the
// half of their period in which they show. The presentation plays in its own directory, so an
// export that a key asks for is written there, as play writes it. A file name too long for a
// presentation's name plays under presentation_name's shorter one (tools/name_tail.h), and its
// exports, named after that, still end up beside the file.
posix::Result<raster::Image> snapshot_image(const SnapshotRequest& request);

// The VGA's picture in cells 8 or 9 pixels wide, `scale` times as large, stretched to 4:3 after
// the scale where `aspect` says so.
raster::Image shaped(raster::Image image, int cell_pixels, int scale, bool aspect);

}  // namespace tools
