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

// A row of grey levels, one pixel high.
Image greys(std::initializer_list<int> levels) {
    Image image{static_cast<int>(levels.size()), 1, {}};
    for (const int level : levels) {
        const auto grey = static_cast<std::uint8_t>(level);
        image.rgba.insert(image.rgba.end(), {grey, grey, grey, 255});
    }
    return image;
}

std::vector<int> reds(const Image& image) {
    std::vector<int> levels;
    for (std::size_t at = 0; at < image.rgba.size(); at += 4) levels.push_back(image.rgba[at]);
    return levels;
}

// Each output pixel is the mean of the area it covers, part pixels weighted by their part,
// rounded to the nearest level.
TEST(ImageScale, ReductionAveragesTheAreaEachPixelCovers) {
    const struct {
        std::initializer_list<int> row;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {{0, 30, 90}, 2, {10, 70}},                   // (2·0 + 30) / 3, (30 + 2·90) / 3
        {{0, 1, 0}, 2, {0, 0}},                       // a third rounds down
        {{0, 2, 0}, 2, {1, 1}},                       // two thirds round up
        {{10, 20, 30, 40, 50, 60}, 3, {15, 35, 55}},  // whole pairs
        {{10, 20, 30, 40, 50, 60}, 1, {35}},
        {{0, 255, 255, 0, 0}, 5, {0, 255, 255, 0, 0}},  // the same size copies
        {{0, 0, 0, 0, 255}, 2, {0, 102}},               // the last 2.5 pixels: 255 / 2.5
    };
    for (const auto& c : cases) {
        const Image reduced = box_reduced(greys(c.row), c.width, 1);
        ASSERT_EQ(reduced.width, c.width);
        ASSERT_EQ(reduced.height, 1);
        EXPECT_EQ(reds(reduced), c.expected) << c.width;
        for (std::size_t at = 3; at < reduced.rgba.size(); at += 4) EXPECT_EQ(reduced.rgba[at], 255);
    }
}

// The two axes reduce alike, and each colour component on its own.
TEST(ImageScale, ReductionTakesBothAxesAndEveryComponent) {
    const Image image = gradient(720, 400);  // red x (mod 256), green y (mod 256)
    const Image reduced = box_reduced(image, 240, 133);
    ASSERT_EQ(reduced.rgba.size(), 240U * 133 * 4);
    // Output column 1 covers source columns 3..5 exactly: their mean red is 4.
    EXPECT_EQ(source_of(reduced, 1, 0).first, 4);
    // Output row 0 covers source rows 0, 1, 2 and the first 1/133 of row 3 (400/133 rows).
    const double row_mean = (0 + 1 + 2 + 3.0 * (400.0 / 133 - 3)) / (400.0 / 133);
    EXPECT_EQ(source_of(reduced, 0, 0).second, static_cast<int>(row_mean + 0.5));
}

TEST(ImageScale, CropKeepsTheTopLeft) {
    const Image part = cropped(gradient(5, 4), 3, 2);
    ASSERT_EQ(part.width, 3);
    ASSERT_EQ(part.height, 2);
    ASSERT_EQ(part.rgba.size(), 3U * 2 * 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(source_of(part, x, y), std::make_pair(x, y));
    }
}

}  // namespace
}  // namespace raster
