#pragma once

// Where two pictures of one size differ, so that an animation stores only that part of a frame.

#include "raster/raster.h"

namespace recording {

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;  // 0: nothing
    int height = 0;
    bool operator==(const Rectangle&) const = default;
};

// The smallest rectangle holding every pixel that differs; empty when none does.
Rectangle changed_rectangle(const raster::Image& before, const raster::Image& after);

}  // namespace recording
