#include "raster/picture_placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace raster {
namespace {

constexpr Size vga{720, 400};

TEST(PicturePlacementTest, PlacesThePictureCentredAtTheLargestFit) {
    struct Case {
        Size area;
        Scaling scaling;
        Placement expected;
    };
    const std::vector<Case> cases = {
        {{720, 400}, Scaling::whole_multiple, {0, 0, 720, 400}},
        {{1024, 768}, Scaling::whole_multiple, {152, 184, 720, 400}},
        {{1439, 1000}, Scaling::whole_multiple, {359, 300, 720, 400}},
        {{1440, 800}, Scaling::whole_multiple, {0, 0, 1440, 800}},
        {{1920, 1080}, Scaling::whole_multiple, {240, 140, 1440, 800}},
        {{3840, 2160}, Scaling::whole_multiple, {120, 80, 3600, 2000}},
        {{720, 540}, Scaling::four_by_three, {0, 0, 720, 540}},
        {{1920, 1080}, Scaling::four_by_three, {240, 0, 1440, 1080}},
        {{800, 1000}, Scaling::four_by_three, {0, 200, 800, 600}},
        {{0, 0}, Scaling::whole_multiple, {0, 0, 0, 0}},
        {{0, 0}, Scaling::four_by_three, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_picture(vga, c.area, c.scaling), c.expected)
            << c.area.width << "x" << c.area.height << (c.scaling == Scaling::four_by_three ? " 4:3" : "");
    }
}

// Smaller than the picture once over, in either direction: shrunk to fit in its own proportions
// (9:5, not 4:3), rounded down, centred.
TEST(PicturePlacementTest, AnAreaTooSmallShowsThePictureShrunkInItsProportions) {
    struct Case {
        Size area;
        Placement expected;
    };
    const std::vector<Case> cases = {
        {{360, 400}, {0, 100, 360, 200}}, {{720, 200}, {180, 0, 360, 200}}, {{719, 400}, {0, 0, 719, 399}},
        {{720, 399}, {1, 0, 718, 399}},   {{640, 480}, {0, 62, 640, 355}},  {{1000, 300}, {230, 0, 540, 300}},
        {{375, 567}, {0, 179, 375, 208}}, {{100, 100}, {0, 22, 100, 55}},   {{1, 1}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Placement placed = place_picture(vga, c.area, Scaling::whole_multiple);
        EXPECT_EQ(placed, c.expected) << c.area.width << "x" << c.area.height;
        EXPECT_LT(std::abs(placed.width * vga.height - placed.height * vga.width), vga.width) << "proportions kept";
    }
    EXPECT_EQ(place_picture(vga, {320, 200}, Scaling::four_by_three), (Placement{27, 0, 266, 200}));
}

TEST(PicturePlacementTest, WholeMultiples) {
    EXPECT_EQ(whole_multiple(vga, {1439, 1000}), 1);
    EXPECT_EQ(whole_multiple(vga, {1440, 800}), 2);
    EXPECT_EQ(whole_multiple(vga, {2160, 799}), 1);
    EXPECT_EQ(whole_multiple(vga, {719, 4000}), 0);
    EXPECT_EQ(whole_multiple({}, {720, 400}), 0);
}

}  // namespace
}  // namespace raster
