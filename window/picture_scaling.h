#pragma once

// Where the VGA picture goes in the window. Crisp by default: the largest whole multiple of the
// picture that fits, centred on black. Or, as a monitor of the time showed the 720 x 400 mode,
// stretched to fill the largest 4:3 rectangle that fits.

#include <optional>
#include <string_view>

namespace window {

enum class Scaling { whole_multiple, four_by_three };

// "integer" or "4:3", as TEXTDECK_SCALING names them; none for anything else.
std::optional<Scaling> scaling_named(std::string_view name);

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

// The picture's place in an area of this size. An area too small for the picture once over
// takes it shrunk to fit, in its proportions.
Placement place_picture(Size picture, Size area, Scaling scaling);

// The window's first size where `room` is free on the screen: the picture at the largest whole
// multiple that fits (in 4:3, a multiple of its width), at least once over.
Size first_window_size(Size picture, Size room, Scaling scaling);

}  // namespace window
