#include "raster/picture_placement.h"

#include <algorithm>

namespace raster {

namespace {

// The largest size of these proportions within the area.
Size fit(Size proportions, Size area) {
    if (proportions.width <= 0 || proportions.height <= 0 || area.width <= 0 || area.height <= 0) return {};
    const long long width = area.width;
    const long long height = area.height;
    if (width * proportions.height <= height * proportions.width) {
        return {area.width, static_cast<int>(width * proportions.height / proportions.width)};
    }
    return {static_cast<int>(height * proportions.width / proportions.height), area.height};
}

}  // namespace

int whole_multiple(Size shape, Size room) {
    if (shape.width <= 0 || shape.height <= 0) return 0;
    return std::max(0, std::min(room.width / shape.width, room.height / shape.height));
}

Placement place_picture(Size picture, Size area, Scaling scaling) {
    Size size;
    if (scaling == Scaling::four_by_three) {
        size = fit({4, 3}, area);
    } else if (const int multiple = whole_multiple(picture, area); multiple > 0) {
        size = {picture.width * multiple, picture.height * multiple};
    } else {
        size = fit(picture, area);
    }
    return {(area.width - size.width) / 2, (area.height - size.height) / 2, size.width, size.height};
}

}  // namespace raster
