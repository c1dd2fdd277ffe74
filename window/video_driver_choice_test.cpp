#include "window/video_driver_choice.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(VideoDriverChoice, DriversWithoutDisplayOnlyWhenNamed) {
    struct Case {
        const char* driver;
        const char* named;
        bool shows;
    };
    const Case cases[] = {
        {"x11", "", true},
        {"wayland", "", true},
        {"KMSDRM", "", true},
        {"x11", "offscreen", true},
        {"offscreen", "", false},
        {"dummy", "", false},
        {"offscreen", "x11", false},
        {"offscreen", "offscreen", true},
        {"offscreen", "OffScreen", true},
        {"dummy", "x11,dummy", true},
        {"dummy", "dummy,", true},
        {"dummy", "dumm", false},
        {"dummy", "dummyx", false},
        {"offscreen", "x11,,wayland", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driver_shows_window(c.driver, c.named), c.shows) << c.driver << " with SDL_VIDEODRIVER=" << c.named;
    }
}

}  // namespace
}  // namespace window
