#pragma once

// How the window scales the VGA picture: as TEXTDECK_SCALING names it, placed as
// raster/picture_placement.h says, in a first window as large as the screen has room for.

#include <optional>
#include <string_view>

#include "raster/picture_placement.h"

namespace window {

using raster::place_picture;
using raster::Placement;
using raster::Scaling;
using raster::Size;

// "integer" or "4:3", as TEXTDECK_SCALING names them; none for anything else.
std::optional<Scaling> scaling_named(std::string_view name);

// The window's first size where `room` is free on the screen: the picture at the largest whole
// multiple that fits (in 4:3, a multiple of its width), at least once over.
Size first_window_size(Size picture, Size room, Scaling scaling);

}  // namespace window
