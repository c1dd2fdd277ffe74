#include "raster/image_scale.h"

#include <algorithm>
#include <cstddef>

namespace raster {

namespace {

constexpr int stretch_numerator = 27;  // 540 / 400
constexpr int stretch_denominator = 20;

std::size_t row_bytes(const Image& image) { return static_cast<std::size_t>(image.width) * 4; }

// An image of the given size whose row y is row source_row(y) of the source, as wide.
template <typename SourceRow>
Image with_rows(const Image& source, int height, SourceRow source_row) {
    Image image{source.width, height, {}};
    image.rgba.resize(row_bytes(source) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto from = source.rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes(source) * source_row(y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(row_bytes(source)),
                  image.rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes(source) * y));
    }
    return image;
}

}  // namespace

Image scaled(const Image& image, int factor) {
    Image wide{image.width * factor, image.height, {}};
    wide.rgba.resize(row_bytes(wide) * static_cast<std::size_t>(image.height));
    const auto pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        for (std::size_t copy = 0; copy < static_cast<std::size_t>(factor); ++copy) {
            for (std::size_t component = 0; component < 4; ++component) {
                wide.rgba[(pixel * factor + copy) * 4 + component] = image.rgba[pixel * 4 + component];
            }
        }
    }
    return with_rows(wide, image.height * factor, [factor](int y) { return static_cast<std::size_t>(y / factor); });
}

int four_by_three_height(int height) {
    return (height * stretch_numerator + stretch_denominator / 2) / stretch_denominator;
}

Image stretched_to_four_by_three(const Image& image) {
    return with_rows(image, four_by_three_height(image.height), [&image](int y) {
        const int row = (2 * y + 1) * stretch_denominator / (2 * stretch_numerator);
        return static_cast<std::size_t>(std::min(row, image.height - 1));
    });
}

}  // namespace raster
