#include "window/picture_scaling.h"

#include <gtest/gtest.h>

namespace window {
namespace {

constexpr Size vga{720, 400};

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
