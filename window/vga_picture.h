#pragma once

// The picture a window shows of the display: the VGA raster (raster/raster.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/machine.h"
#include "raster/raster.h"

namespace window {

// The display's picture at a frame of the 70 Hz clock (raster/picture_clock.h).
using Picture = std::function<raster::Image(const console::Display& display, std::uint64_t frame)>;

// The VGA raster in the font of the VGA (raster::default_font_path), read once here; none, with
// the reason in `problem`, when the font cannot be read.
std::optional<Picture> vga_picture(std::string& problem);

}  // namespace window
