#include "authoring/nearest_colour.h"

#include <array>
#include <cmath>

#include "console/vga_colour.h"
#include "console/vga_palette.h"
#include "console/xterm_palette.h"

namespace authoring {

namespace {

struct Lab {
    double l = 0, a = 0, b = 0;
};

double linear(std::uint8_t component) {
    const double value = component / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double lab_f(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

Lab lab_of(Rgb colour) {
    const double r = linear(colour.red), g = linear(colour.green), b = linear(colour.blue);
    // XYZ relative to the D65 white, which has Y = 1.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return {116 * lab_f(y) - 16, 500 * (lab_f(x) - lab_f(y)), 200 * (lab_f(y) - lab_f(z))};
}

double distance_squared(const Lab& p, const Lab& q) {
    return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

const std::array<Lab, 16>& vga_labs() {
    static const std::array<Lab, 16> labs = [] {
        std::array<Lab, 16> computed;
        for (unsigned colour = 0; colour < 16; ++colour) computed[colour] = lab_of(vga_colour(colour));
        return computed;
    }();
    return labs;
}

}  // namespace

Rgb vga_colour(unsigned colour) {
    const std::size_t entry = console::attribute_palette[colour & 0x0F] * 3U;
    return {console::dac_component_8bit(console::standard_palette[entry]),
            console::dac_component_8bit(console::standard_palette[entry + 1]),
            console::dac_component_8bit(console::standard_palette[entry + 2])};
}

std::uint8_t nearest_vga_colour(Rgb colour, unsigned count) {
    const Lab target = lab_of(colour);
    const std::array<Lab, 16>& labs = vga_labs();
    std::uint8_t best = 0;
    for (std::uint8_t candidate = 1; candidate < count && candidate < 16; ++candidate) {
        if (distance_squared(target, labs[candidate]) < distance_squared(target, labs[best])) best = candidate;
    }
    return best;
}

std::uint8_t pc_colour_of_ansi(unsigned ansi) {
    constexpr std::array<std::uint8_t, 8> low = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<std::uint8_t>(low[ansi & 7U] | (ansi & 8U));
}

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
