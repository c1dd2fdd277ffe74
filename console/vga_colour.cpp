#include "console/vga_colour.h"

#include <cmath>

namespace console {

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

double lab_distance_squared(const Lab& p, const Lab& q) {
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

template <typename Distance>
std::uint8_t nearest(unsigned count, Distance distance) {
    std::uint8_t best = 0;
    for (std::uint8_t candidate = 1; candidate < count && candidate < 16; ++candidate) {
        if (distance(candidate) < distance(best)) best = candidate;
    }
    return best;
}

}  // namespace

std::uint8_t nearest_text_colour(Rgb colour, ColourDistance distance, unsigned count) {
    if (distance == ColourDistance::by_components) {
        return nearest(
            count, [colour](std::uint8_t candidate) { return rgb_distance_squared(colour, vga_colour(candidate)); });
    }
    const Lab target = lab_of(colour);
    const std::array<Lab, 16>& labs = vga_labs();
    return nearest(count, [&](std::uint8_t candidate) { return lab_distance_squared(target, labs[candidate]); });
}

}  // namespace console
