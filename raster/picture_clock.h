#pragma once

// When the VGA picture of a display changes by itself: the raster draws it for a frame of the
// 70 Hz clock, and only the cursor (8 frames shown, 8 hidden) and blinking cells (16 and 16)
// change with the frame. A window redraws at those moments and at no others.

#include <cstdint>

#include "console/machine.h"

namespace raster {

// The frame of the 70 Hz clock at a moment of the front end's clock.
std::uint64_t frame_at(std::uint64_t now_us);

// Frames with the same phase give the same picture of the display.
std::uint64_t picture_phase(const console::Display& display, std::uint64_t frame);

// The first moment after now_us at which the phase changes; forever_us when it never does.
std::uint64_t next_picture_change_us(const console::Display& display, std::uint64_t now_us);

}  // namespace raster
