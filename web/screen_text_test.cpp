#include "web/screen_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace web {
namespace {

using console::TextPage;

// Writes text's bytes (code page 437) from column, both 1-based, in attribute.
void write(TextPage& page, int row, int column, std::string_view text, std::uint8_t attribute) {
    for (const char c : text) {
        const std::size_t at = static_cast<std::size_t>(row - 1) * 160 + static_cast<std::size_t>(column - 1) * 2;
        page[at] = static_cast<std::uint8_t>(c);
        page[at + 1] = attribute;
        ++column;
    }
}

TEST(ScreenTextTest, GivesEachRowInUnicodeWithoutTrailingBlanks) {
    TextPage page = console::blank_text_page();
    write(page, 1, 1, "\xC9\xCD\xBB caf\x82 \x01", 0x1F);  // a box's corner and edge, an accented letter, a face
    write(page, 3, 78, "\x00\xFF", 0x70);                  // blanks too
    write(page, 25, 80, "\xDB", 0x07);
    const std::string expected = "╔═╗ café ☺\n" + std::string(23, '\n') + std::string(79, ' ') + "█";
    EXPECT_EQ(screen_text(page), expected);
}

// A menu of labels at column 5 of rows 11, 13, 15 in a box: "  name" in 0x17 unselected,
// "► name" in 0x3F selected.
TextPage menu(int selected, const char* pointer = "\x10") {
    TextPage page = console::blank_text_page();
    for (int row = 9; row <= 17; ++row) write(page, row, 4, "\xBA                    \xBA", 0x17);
    const char* names[] = {"About", "Keys", "Quit"};
    for (int item = 0; item < 3; ++item) {
        const bool is_selected = item == selected;
        write(page, 11 + item * 2, 5, std::string(is_selected ? pointer : " ") + " " + names[item] + "   ",
              is_selected ? 0x3F : 0x17);
    }
    write(page, 1, 1, "MAIN MENU", 0x0E);
    return page;
}

TEST(ScreenTextTest, FindsTheSelectedItemOfAMenuFromTheChangeAlone) {
    const TextPage scrolled = [] {
        TextPage page = menu(0);
        for (int row = 1; row <= 25; ++row) write(page, row, 1, "line " + std::to_string(row), 0x07);
        return page;
    }();
    TextPage one_row = menu(0);
    write(one_row, 20, 1, "x", 0x07);
    const struct {
        const char* what;
        TextPage before;
        TextPage after;
        std::optional<std::string> announced;
    } cases[] = {
        {"down", menu(0), menu(1), "► Keys"},
        {"up", menu(2), menu(1), "► Keys"},
        {"round from the last", menu(2), menu(0), "► About"},
        {"by colour alone", menu(0, " "), menu(1, " "), "Keys"},
        {"no change", menu(1), menu(1), std::nullopt},
        {"one row", menu(0), one_row, std::nullopt},
        {"a new screen", menu(0), scrolled, std::nullopt},
        {"back from a new screen", scrolled, menu(0), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(selected_item(c.before, c.after), c.announced) << c.what;
}

}  // namespace
}  // namespace web
