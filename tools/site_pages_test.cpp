/*
 * Checks the generated markup as text, without files or a browser. Names and titles are chosen to
 * hold characters that mean something in a URL or in HTML, and the expected strings spell out both
 * encodings. Since whole runs of markup are compared, a change to the order of attributes in the
 * pages must be made here too.
 */
#include "tools/site_pages.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

// The cases cover names that pass unchanged, reserved and unsafe ASCII, a two-byte UTF-8 letter,
// and the bytes 0x01 and 0xFF, which show the leading zero and a byte with its top bit set.
TEST(SitePages, NamesAreEncodedAsOnePathSegment) {
    const struct {
        std::string_view name;
        std::string_view encoded;
    } cases[] = {
        {"DEMO.DAT", "DEMO.DAT"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"two words.dat", "two%20words.dat"},
        {"?#%/\\:&=+;\"'<>", "%3F%23%25%2F%5C%3A%26%3D%2B%3B%22%27%3C%3E"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\x01\xFF", "%01%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(url_path_segment(c.name), c.encoded) << c.name;
}

// "Z" comes before "A" in the input, so an index that sorted its entries would fail.
TEST(SitePages, IndexLeadsToEveryPresentationInItsOrder) {
    const GalleryEntry entries[] = {
        {.title = "Z <first>",
         .file_name = "Z <first>",
         .file_bytes = 10,
         .thumbnail_width = 240,
         .thumbnail_height = 133},
        {.title = "A & \"B\"",
         .file_name = "a b.dat",
         .file_bytes = 20,
         .thumbnail_width = 240,
         .thumbnail_height = 90},
    };
    const std::string page = index_page("Our <decks>", entries);
    EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Our &lt;decks&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Our &lt;decks&gt;</h1>"), std::string::npos);
    // The title equals the file name here, so the list item must close right after the link, with
    // no file line between.
    const std::size_t first = page.find(
        "<a href=\"decks/Z%20%3Cfirst%3E.html\"><img src=\"decks/Z%20%3Cfirst%3E.png\" width=\"240\" height=\"133\" "
        "alt=\"The first menu of Z &lt;first&gt;\" loading=\"lazy\"><span class=\"title\">Z "
        "&lt;first&gt;</span></a></li>");
    // The title differs from the file name, so the file name follows in a line of its own.
    const std::size_t second = page.find(
        "<a href=\"decks/a%20b.dat.html\"><img src=\"decks/a%20b.dat.png\" width=\"240\" height=\"90\" "
        "alt=\"The first menu of A &amp; &quot;B&quot;\" loading=\"lazy\"><span class=\"title\">A &amp; "
        "&quot;B&quot;</span></a>"
        "<span class=\"file\">a b.dat</span></li>");
    EXPECT_NE(first, std::string::npos) << page;
    EXPECT_NE(second, std::string::npos) << page;
    EXPECT_LT(first, second);
    // The raw title must not have slipped through in any place, the page's alt texts included.
    EXPECT_EQ(page.find("<first>"), std::string::npos);
    EXPECT_NE(index_page("None", {}).find("<p>There are no presentations here yet.</p>"), std::string::npos);
}

TEST(SitePages, PagePlaysItsPresentationAndLeadsBack) {
    // No played name is set, so in the expected player tag deck-title follows src directly. The
    // size is 2560 / 1024 = 2.5 KB.
    const GalleryEntry entry{.title = "Tom's <deck>", .file_name = "Tom's <deck>", .file_bytes = 2560};
    const std::string page = presentation_page(entry, "All & more");
    for (const std::string_view part :
         {"<title>Tom&#39;s &lt;deck&gt;</title>", "<nav><a href=\"../index.html\">All of All &amp; more</a></nav>",
          "<h1>Tom&#39;s &lt;deck&gt;</h1>",
          "<script src=\"../textdeck.js\"></script>\n<textdeck-player src=\"Tom%27s%20%3Cdeck%3E\" "
          "deck-title=\"Tom&#39;s &lt;deck&gt;\"></textdeck-player>",
          "<a href=\"Tom%27s%20%3Cdeck%3E\" download>Download Tom&#39;s &lt;deck&gt;</a> (2.5 KB)"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    }
    EXPECT_NE(presentation_page({.title = "t", .file_name = "t", .file_bytes = 1}, "s").find("(1 byte)"),
              std::string::npos);
    // A name too long for the player is given shorter.
    const GalleryEntry long_name{.title = "a very long name & more.DAT",
                                 .file_name = "a very long name & more.DAT",
                                 .played_name = "a very long name.DAT"};
    // The src keeps the full file name, since that is what lies in decks/; only the name attribute
    // carries the shorter one.
    EXPECT_NE(presentation_page(long_name, "s")
                  .find("<textdeck-player src=\"a%20very%20long%20name%20%26%20more.DAT\" name=\"a very long "
                        "name.DAT\" deck-title=\"a very long name &amp; more.DAT\">"),
              std::string::npos);
}

}  // namespace
}  // namespace tools
