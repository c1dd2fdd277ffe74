/*
 * Finds the bounds of a change by dropping equal rows from the top and bottom, then narrowing the
 * sides row by row. Both pictures must have the same size, since after's width and height are used
 * for both.
 */
#include "recording/image_change.h"

#include <algorithm>
#include <cstring>

namespace recording {

Rectangle changed_rectangle(const raster::Image& before, const raster::Image& after) {
    const auto row_bytes = static_cast<std::size_t>(after.width) * 4;
    const auto row = [&](const raster::Image& image, int y) { return image.rgba.data() + row_bytes * y; };
    const auto same_row = [&](int y) { return std::memcmp(row(before, y), row(after, y), row_bytes) == 0; };
    int top = 0;
    while (top < after.height && same_row(top)) ++top;
    if (top == after.height) return {};
    // Needs no lower bound: the row at top differs, so the loop stops there at the latest.
    int bottom = after.height - 1;
    while (same_row(bottom)) --bottom;
    int left = after.width;
    int right = -1;
    // Each row scans only outside the bounds found so far. With changes at (5, 1) and (2, 3), row
    // 1 sets left and right to 5, row 3 moves left to 2, and the width is 5 - 2 + 1 = 4.
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* old_pixels = row(before, y);
        const std::uint8_t* new_pixels = row(after, y);
        for (int x = 0; x < left; ++x) {
            if (std::memcmp(old_pixels + 4 * x, new_pixels + 4 * x, 4) != 0) {
                left = x;
                break;
            }
        }
        for (int x = after.width - 1; x > right; --x) {
            if (std::memcmp(old_pixels + 4 * x, new_pixels + 4 * x, 4) != 0) {
                right = x;
                break;
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace recording
