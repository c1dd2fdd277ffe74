#include "tools/web_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/base64.h"
#include "tools/name_tail.h"

namespace tools {
namespace {

constexpr std::string_view page_template =
    "<title>@@TEXTDECK_TITLE@@</title>f=@@TEXTDECK_FONT@@ t=@@TEXTDECK_TAIL@@ n=\"@@TEXTDECK_NAME@@\" "
    "d=@@TEXTDECK_DECK@@<script>'@@TEXTDECK_DECK@@'</script>";

TEST(WebPageTest, FillsEachMarkOnceWithItsContents) {
    raster::Font font;
    font.glyphs[1][0] = 0x7E;
    const std::vector<std::uint8_t> deck = {1, 2, 3, 4};
    const posix::Result<std::string> page =
        fill_page(page_template, {.title = "A & <b>", .name = "KALTO.DAT", .presentation = deck, .font = font});
    ASSERT_TRUE(page) << page.problem();

    std::vector<std::uint8_t> psf = {0x36, 0x04, 0x00, 0x10};
    psf.resize(4 + 256 * 16);
    psf[4 + 16] = 0x7E;
    const std::string expected = "<title>A &amp; &lt;b&gt;</title>f=" + base64(psf) +
                                 " t=" + base64(with_name_tail({}, "KALTO.DAT")) +
                                 " n=\"KALTO.DAT\" d=" + base64(deck) + "<script>'@@TEXTDECK_DECK@@'</script>";
    EXPECT_EQ(page.value(), expected);
}

TEST(WebPageTest, RefusesATemplateWithoutItsMarks) {
    const raster::Font font;
    const posix::Result<std::string> page = fill_page("<title>@@TEXTDECK_TITLE@@</title>",
                                                      {.title = "", .name = "A.DAT", .presentation = {}, .font = font});
    ASSERT_FALSE(page);
    EXPECT_EQ(page.problem(), "it is no textdeck page template: it lacks @@TEXTDECK_FONT@@");
}

}  // namespace
}  // namespace tools
