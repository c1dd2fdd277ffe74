#include "window/picture_scaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace window {
namespace {

constexpr Size vga{720, 400};

TEST(PictureScalingTest, PlacesThePictureCentredAtTheLargestFit) {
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
        // Smaller than the picture: shrunk in its proportions.
        {{360, 400}, Scaling::whole_multiple, {0, 100, 360, 200}},
        {{720, 200}, Scaling::whole_multiple, {180, 0, 360, 200}},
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

TEST(PictureScalingTest, TheFirstWindowIsTheLargestWholeMultipleThatFitsAtLeastOnce) {
    EXPECT_EQ(first_window_size(vga, {1024, 704}, Scaling::whole_multiple), (Size{720, 400}));
    EXPECT_EQ(first_window_size(vga, {1920, 1016}, Scaling::whole_multiple), (Size{1440, 800}));
    EXPECT_EQ(first_window_size(vga, {640, 480}, Scaling::whole_multiple), (Size{720, 400}));
    EXPECT_EQ(first_window_size(vga, {}, Scaling::whole_multiple), (Size{720, 400}));
    EXPECT_EQ(first_window_size(vga, {1920, 1016}, Scaling::four_by_three), (Size{720, 540}));
    EXPECT_EQ(first_window_size(vga, {2560, 1400}, Scaling::four_by_three), (Size{1440, 1080}));
}

TEST(PictureScalingTest, ScalingsAreNamedAsTheEnvironmentGivesThem) {
    EXPECT_EQ(scaling_named("integer"), Scaling::whole_multiple);
    EXPECT_EQ(scaling_named("4:3"), Scaling::four_by_three);
    EXPECT_EQ(scaling_named("4x3"), std::nullopt);
    EXPECT_EQ(scaling_named(""), std::nullopt);
}

}  // namespace
}  // namespace window
