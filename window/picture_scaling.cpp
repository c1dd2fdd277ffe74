#include "window/picture_scaling.h"

#include <algorithm>

namespace window {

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

int whole_multiple(Size shape, Size room) {
    if (shape.width <= 0 || shape.height <= 0) return 0;
    return std::max(0, std::min(room.width / shape.width, room.height / shape.height));
}

Size four_by_three_of(Size picture) { return {picture.width, picture.width * 3 / 4}; }

}  // namespace

std::optional<Scaling> scaling_named(std::string_view name) {
    if (name == "integer") return Scaling::whole_multiple;
    if (name == "4:3") return Scaling::four_by_three;
    return std::nullopt;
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

Size first_window_size(Size picture, Size room, Scaling scaling) {
    const Size shape = scaling == Scaling::four_by_three ? four_by_three_of(picture) : picture;
    const int multiple = std::max(1, whole_multiple(shape, room));
    return {shape.width * multiple, shape.height * multiple};
}

}  // namespace window
