#include "window/vga_picture.h"

#include <gtest/gtest.h>

#include "raster/font_file.h"

namespace window {
namespace {

// The window shows the raster in the VGA's font, blink phases and cursor included.
TEST(VgaPictureTest, IsTheRasterInTheVgaFont) {
    std::string problem;
    const std::optional<Picture> picture = vga_picture(problem);
    ASSERT_TRUE(picture) << problem;
    const posix::Result<raster::Font> font = raster::read_font_file(raster::default_font_path);
    ASSERT_TRUE(font) << font.problem();
    console::Display display;
    display.text_page[0] = 'A';
    display.text_page[1] = 0x9E;  // blinking yellow on blue
    display.text_page[2] = 0xC4;  // a line-drawing character
    for (const std::uint64_t frame : {0U, 8U, 16U}) {
        EXPECT_EQ((*picture)(display, frame).rgba, raster::render(display, font.value(), frame).rgba) << frame;
    }
}

}  // namespace
}  // namespace window
