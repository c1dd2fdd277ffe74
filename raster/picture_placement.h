#pragma once

// Where the VGA picture goes in the area that shows it, a window's or a web page's. Crisp by
// default: the largest whole multiple of the picture that fits, centred on black. Or, as a
// monitor of the time showed the 720 x 400 mode, stretched to fill the largest 4:3 rectangle
// that fits. An area too small for the picture once over shows it shrunk to fit, in its own
// proportions (in 4:3's, stretched).

namespace raster {

enum class Scaling { whole_multiple, four_by_three };

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Placement&) const = default;
};

// The picture's place in an area of this size. web/page.js follows this rule for its canvas,
// with whole multiples.
Placement place_picture(Size picture, Size area, Scaling scaling);

// The largest whole multiple of `shape` that fits in `room`; 0 where not even one does.
int whole_multiple(Size shape, Size room);

}  // namespace raster
