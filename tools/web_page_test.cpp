#include "tools/web_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/base64.h"

namespace tools {
namespace {

constexpr std::string_view page_template =
    "<title>@@TEXTDECK_TITLE@@</title>f=@@TEXTDECK_FONT@@ p=@@TEXTDECK_PROGRAM@@ n=\"@@TEXTDECK_NAME@@\" "
    "d=@@TEXTDECK_DECK@@<script>'@@TEXTDECK_DECK@@'</script>";

TEST(WebPageTest, FillsEachMarkOnceWithItsContents) {
    raster::Font font;
    font.glyphs[1][0] = 0x7E;
    const std::vector<std::uint8_t> deck = {1, 2, 3, 4};
    const std::vector<std::uint8_t> program = {0, 0x61, 0x73, 0x6D};
    const posix::Result<std::string> page =
        fill_page(page_template,
                  {.title = "A & <b>", .name = "KALTO.DAT", .presentation = deck, .font = font, .program = program});
    ASSERT_TRUE(page) << page.problem();

    std::vector<std::uint8_t> psf = {0x36, 0x04, 0x00, 0x10};
    psf.resize(4 + 256 * 16);
    psf[4 + 16] = 0x7E;
    const std::string expected = "<title>A &amp; &lt;b&gt;</title>f=" + base64(psf) + " p=" + base64(program) +
                                 " n=\"KALTO.DAT\" d=" + base64(deck) + "<script>'@@TEXTDECK_DECK@@'</script>";
    EXPECT_EQ(page.value(), expected);
}

// The title comes from the command line unchecked; the page stays UTF-8 whatever its bytes.
TEST(WebPageTest, TitleAndNameAreWrittenAsUtf8Html) {
    const raster::Font font;
    const posix::Result<std::string> page =
        fill_page(page_template,
                  {.title = "Kalto's \xFF\x07", .name = "O'NEIL.DAT", .presentation = {}, .font = font, .program = {}});
    ASSERT_TRUE(page) << page.problem();
    EXPECT_TRUE(page.value().starts_with("<title>Kalto&#39;s \uFFFD\uFFFD</title>")) << page.value();
    EXPECT_NE(page.value().find(" n=\"O&#39;NEIL.DAT\" "), std::string::npos) << page.value();
}

// UTF-8 names, however far from ASCII, pass; any other bytes are named as \xNN, as are control
// characters.
TEST(WebPageTest, RefusesANameThatIsNotUtf8NamingItsBytes) {
    for (const char* name : {"KALTO.DAT", "caf\xC3\xA9.dat", "\xE2\x95\x94.DAT"})
        EXPECT_TRUE(check_page_name(name)) << name;
    const struct {
        std::string_view name;
        const char* shown;
    } refused[] = {
        {"bad\xFF.DAT", "bad⟨FF⟩.DAT"},
        {"caf\xE9\t.dat", "caf⟨E9⟩⟨09⟩.dat"},
        {"cut\xC3", "cut⟨C3⟩"},
        {"\xC0\xAF", "⟨C0⟩⟨AF⟩"},  // an overlong slash
    };
    for (const auto& c : refused) {
        const posix::Result<void> checked = check_page_name(c.name);
        ASSERT_FALSE(checked) << c.shown;
        EXPECT_EQ(checked.problem(), "the presentation's name \"" + std::string(c.shown) +
                                         "\" is not UTF-8, which a web page needs its names in; rename the file "
                                         "(DOS names are ASCII)");
    }
}

TEST(WebPageTest, RefusesATemplateWithoutItsMarks) {
    const raster::Font font;
    const posix::Result<std::string> page =
        fill_page("<title>@@TEXTDECK_TITLE@@</title>",
                  {.title = "", .name = "A.DAT", .presentation = {}, .font = font, .program = {}});
    ASSERT_FALSE(page);
    EXPECT_EQ(page.problem(), "it is no textdeck page template: it lacks @@TEXTDECK_FONT@@");
}

}  // namespace
}  // namespace tools
