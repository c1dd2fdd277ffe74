#pragma once

// A raster as a PNG file, written by libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace raster {

struct EncodedPng {
    std::vector<std::uint8_t> bytes;  // a whole PNG file; empty when it could not be made
    std::string problem;
};

// 8-bit indexed colour when the image has at most 256 colours (a text screen shows at most 16
// at once), which keeps the file small; 8-bit RGB otherwise. The alpha is left out: the raster
// is opaque.
EncodedPng encode_png(const Image& image);

}  // namespace raster
