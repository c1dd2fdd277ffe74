#include "raster/image_scale.h"

#include <gtest/gtest.h>

namespace raster {
namespace {

// An image whose pixel (x, y) is red x, green y.
Image gradient(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
        }
    }
    return image;
}

std::pair<int, int> source_of(const Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1]};
}

TEST(ImageScale, EveryPixelBecomesASquare) {
    const Image image = scaled(gradient(3, 2), 3);
    ASSERT_EQ(image.width, 9);
    ASSERT_EQ(image.height, 6);
    ASSERT_EQ(image.rgba.size(), 9U * 6 * 4);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) EXPECT_EQ(source_of(image, x, y), std::make_pair(x / 3, y / 3)) << x << "," << y;
    }
}

// 400 lines to 540: of every 20 rows, rows 1, 4, 7, 10, 12, 15 and 18 are drawn twice.
TEST(ImageScale, FourByThreeRepeatsSevenRowsOfTwenty) {
    const Image image = stretched_to_four_by_three(gradient(2, 200));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 270);
    std::vector<int> rows;
    for (int y = 0; y < 27; ++y) rows.push_back(source_of(image, 1, y).second);
    EXPECT_EQ(rows, (std::vector<int>{0,  1,  1,  2,  3,  4,  4,  5,  6,  7,  7,  8,  9, 10,
                                      10, 11, 12, 12, 13, 14, 15, 15, 16, 17, 18, 18, 19}));
    for (int y = 0; y < 270; ++y)
        EXPECT_EQ(source_of(image, 0, y).second, source_of(image, 0, y % 27).second + y / 27 * 20);
    EXPECT_EQ(source_of(image, 0, 269).second, 199);
    EXPECT_EQ(four_by_three_height(400), 540);
    EXPECT_EQ(four_by_three_height(800), 1080);
    EXPECT_EQ(four_by_three_height(16), 22);  // 21.6
}

}  // namespace
}  // namespace raster
