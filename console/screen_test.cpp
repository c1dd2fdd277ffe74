#include "console/screen.h"

#include <gtest/gtest.h>

#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::TestMachine;

TEST(Screen, StartsAsColourTextMode) {
    TestMachine t;
    for (std::size_t offset = 0; offset < text_page_bytes; offset += 2) {
        ASSERT_EQ(t.machine.display.text_page[offset], ' ');
        ASSERT_EQ(t.machine.display.text_page[offset + 1], 0x07);
    }
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 1);
    EXPECT_TRUE(cursor_visible(t.machine.display));
    EXPECT_FALSE(t.machine.display.bright_background);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x07);
    EXPECT_EQ(t.machine.display.dac, standard_palette);
}

TEST(Screen, FillStoresEveryCellAndHomesTheCursor) {
    TestMachine t;
    t.machine.runtime.text_attribute = 0x1E;
    goto_cell(t.machine, 40, 12);
    fill_screen(t.machine, 0x4F, 0xB1);
    for (std::size_t offset = 0; offset < text_page_bytes; offset += 2) {
        ASSERT_EQ(t.machine.display.text_page[offset], 0xB1);
        ASSERT_EQ(t.machine.display.text_page[offset + 1], 0x4F);
    }
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 1);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x1E);
    EXPECT_TRUE(t.front_end.page_drawn());

    clear_screen(t.machine);
    for (std::size_t offset = 0; offset < text_page_bytes; offset += 2) {
        ASSERT_EQ(t.machine.display.text_page[offset], ' ');
        ASSERT_EQ(t.machine.display.text_page[offset + 1], 0x07);
    }
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x1E);
}

TEST(Screen, CellOffset) {
    EXPECT_EQ(cell_offset(1, 1), 0);
    EXPECT_EQ(cell_offset(1, 2), 160);
    EXPECT_EQ(cell_offset(80, 25), 3998);
    EXPECT_EQ(cell_offset(1, 24), 3680);
    // 16-bit arithmetic, as the callers rely on.
    EXPECT_EQ(cell_offset(0, 0), static_cast<std::uint16_t>(-162));
}

TEST(Screen, CursorShapeAndPosition) {
    TestMachine t;
    goto_cell(t.machine, 200, 0);  // unchecked
    EXPECT_EQ(t.machine.display.cursor_column, 200);
    EXPECT_EQ(t.machine.display.cursor_row, 0);
    hide_cursor(t.machine);
    EXPECT_EQ(t.machine.display.cursor_start, 0x26);
    EXPECT_EQ(t.machine.display.cursor_end, 0x07);
    EXPECT_FALSE(cursor_visible(t.machine.display));
    show_cursor(t.machine);
    EXPECT_EQ(t.machine.display.cursor_start, 0x05);
    EXPECT_EQ(t.machine.display.cursor_end, 0x06);
    EXPECT_TRUE(cursor_visible(t.machine.display));
}

TEST(Screen, BrightBackgroundSwitch) {
    TestMachine t;
    set_bright_background(t.machine, true);
    EXPECT_TRUE(t.machine.display.bright_background);
    set_bright_background(t.machine, false);
    EXPECT_FALSE(t.machine.display.bright_background);
}

TEST(Screen, PageSpanIsBoundedByThePage) {
    TestMachine t;
    EXPECT_EQ(page_from(t.machine, 0).size(), 4000U);
    EXPECT_EQ(page_from(t.machine, cell_offset(1, 24)).size(), 320U);
    EXPECT_TRUE(page_from(t.machine, 4000).empty());
    EXPECT_TRUE(page_from(t.machine, 65535).empty());
}

}  // namespace
}  // namespace console
