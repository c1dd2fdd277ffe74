#include "authoring/nearest_colour.h"

#include "console/xterm_palette.h"

namespace authoring {

Rgb xterm_colour(std::uint8_t index) {
    if (index < console::xterm_cube_first) return vga_colour(pc_colour_of_ansi(index));
    if (index >= console::xterm_grey_first) {
        const std::uint8_t level = console::xterm_grey_level(index - console::xterm_grey_first);
        return {level, level, level};
    }
    const int cube = index - console::xterm_cube_first;
    return {console::xterm_cube_levels[static_cast<std::size_t>(cube / 36)],
            console::xterm_cube_levels[static_cast<std::size_t>(cube / 6 % 6)],
            console::xterm_cube_levels[static_cast<std::size_t>(cube % 6)]};
}

std::string approximated_colours_warning(std::size_t count, const std::string& first) {
    return std::to_string(count) +
           " colours are not among the PC's 16 and are drawn in the nearest VGA colour (the first: " + first + ")";
}

}  // namespace authoring
