#include "raster/image_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// The weights of a box reduction along one axis from `source` pixels to `reduced`, in units of
// 1/reduced of a source pixel: output pixel n covers source coordinates [n·source, (n+1)·source)
// scaled by `reduced`, so each output's weights add up to `source`.
struct Span {
    int first = 0;                       // the first source pixel it covers
    std::vector<std::uint32_t> weights;  // of that pixel and the ones after it
};

std::vector<Span> box_spans(int source, int reduced) {
    std::vector<Span> spans(static_cast<std::size_t>(reduced));
    const auto unit = static_cast<std::int64_t>(reduced);
    for (int n = 0; n < reduced; ++n) {
        const std::int64_t begin = std::int64_t{n} * source;
        const std::int64_t end = begin + source;
        Span& span = spans[static_cast<std::size_t>(n)];
        span.first = static_cast<int>(begin / unit);
        for (std::int64_t pixel = span.first; pixel * unit < end; ++pixel) {
            const std::int64_t covered = std::min(end, (pixel + 1) * unit) - std::max(begin, pixel * unit);
            span.weights.push_back(static_cast<std::uint32_t>(covered));
        }
    }
    return spans;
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

Image cropped(const Image& image, int width, int height) {
    Image part{width, height, {}};
    part.rgba.resize(row_bytes(part) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto from =
            image.rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes(image) * static_cast<std::size_t>(y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(row_bytes(part)),
                  part.rgba.begin() + static_cast<std::ptrdiff_t>(row_bytes(part) * static_cast<std::size_t>(y)));
    }
    return part;
}

Image box_reduced(const Image& image, int width, int height) {
    const std::vector<Span> columns = box_spans(image.width, width);
    const std::vector<Span> rows = box_spans(image.height, height);
    // Across first: each source row reduced to `width` sums, each `image.width` times a mean.
    std::vector<std::uint64_t> across(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height) * 4);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba.data() + row_bytes(image) * static_cast<std::size_t>(y);
        std::uint64_t* sums = across.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Span& span = columns[static_cast<std::size_t>(x)];
            for (std::size_t n = 0; n < span.weights.size(); ++n) {
                const std::uint8_t* pixel = row + (static_cast<std::size_t>(span.first) + n) * 4;
                for (std::size_t component = 0; component < 4; ++component) {
                    sums[static_cast<std::size_t>(x) * 4 + component] +=
                        std::uint64_t{span.weights[n]} * pixel[component];
                }
            }
        }
    }
    Image reduced{width, height, {}};
    reduced.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint64_t whole = std::uint64_t(image.width) * std::uint64_t(image.height);
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[static_cast<std::size_t>(y)];
        for (std::size_t value = 0; value < static_cast<std::size_t>(width) * 4; ++value) {
            std::uint64_t sum = 0;
            for (std::size_t n = 0; n < span.weights.size(); ++n) {
                const std::size_t source_row = static_cast<std::size_t>(span.first) + n;
                sum += span.weights[n] * across[source_row * static_cast<std::size_t>(width) * 4 + value];
            }
            reduced.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4 + value] =
                static_cast<std::uint8_t>((sum + whole / 2) / whole);
        }
    }
    return reduced;
}

}  // namespace raster
