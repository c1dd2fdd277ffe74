#include "window/picture_scaling.h"

#include <algorithm>

namespace window {

namespace {

Size four_by_three_of(Size picture) { return {picture.width, picture.width * 3 / 4}; }

}  // namespace

std::optional<Scaling> scaling_named(std::string_view name) {
    if (name == "integer") return Scaling::whole_multiple;
    if (name == "4:3") return Scaling::four_by_three;
    return std::nullopt;
}

Size first_window_size(Size picture, Size room, Scaling scaling) {
    const Size shape = scaling == Scaling::four_by_three ? four_by_three_of(picture) : picture;
    const int multiple = std::max(1, raster::whole_multiple(shape, room));
    return {shape.width * multiple, shape.height * multiple};
}

}  // namespace window
