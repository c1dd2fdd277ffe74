#pragma once

// A raster as a PNG file, written by libpng.

#include <cstdint>
#include <vector>

#include "posix/result.h"
#include "raster/raster.h"

namespace raster {

// A whole PNG file: 8-bit indexed colour when the image has at most 256 colours (a text screen
// shows at most 16 at once), which keeps the file small; 8-bit RGB otherwise. The alpha is left
// out: the raster is opaque.
posix::Result<std::vector<std::uint8_t>> encode_png(const Image& image);

}  // namespace raster
