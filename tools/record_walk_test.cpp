#include "tools/record_walk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/presentation_builder.h"

namespace tools {
namespace {

using player::ItemAction;
using player::ItemRecord;
using player::MenuRecord;
using File = std::vector<std::uint8_t>;

// Menu 1 with two items, menu 2 with one; a screen after the records.
File small_file() {
    authoring::PresentationBuilder builder;
    for (std::uint8_t number : {1, 2}) {
        authoring::MenuSpec menu;
        menu.record.menu_number = number;
        menu.record.parent_menu = 1;
        menu.items.push_back({authoring::make_item(ItemAction::quit, "Quit", "QUIT", 1, number), {}});
        if (number == 1) menu.items.push_back({authoring::make_item(ItemAction::back, "Back", "BACK", 2, 3), {}});
        builder.menus.push_back(menu);
    }
    builder.intro_screen = builder.add_screen(authoring::text_screen({"intro"}, 0x07));
    return builder.build().value();
}

TEST(RecordWalk, WalksTheWholeFileInFileOrder) {
    const File file = small_file();
    const RecordWalk walk = walk_records(file);
    EXPECT_FALSE(walk.cut.has_value());
    EXPECT_TRUE(walk.whole_header());
    EXPECT_EQ(walk.header.menu_count, 2);
    ASSERT_EQ(walk.menus.size(), 2U);
    EXPECT_EQ(walk.menus[0].offset, 485U);
    EXPECT_EQ(walk.menus[0].bytes.data(), file.data() + 485);
    EXPECT_EQ(walk.menus[0].bytes.size(), MenuRecord::stored_size);
    EXPECT_EQ(walk.menus[0].item_offset(1), 485U + 1032 + 179);
    EXPECT_EQ(walk.menus[1].offset, 485U + 1032 + 2 * 179);
    EXPECT_EQ(walk.menus[0].items.size(), 2U);
    EXPECT_EQ(walk.menus[1].items.size(), 1U);
    EXPECT_EQ(walk.menus[0].items[1].action, ItemAction::back);
    EXPECT_EQ(walk.menus[1].record.menu_number, 2);
    EXPECT_EQ(walk.records_end, 485U + 2 * 1032 + 3 * 179);
}

// Every truncation inside the records: the walk holds exactly the records that lie whole in
// what is left, and names the one the end falls inside or before.
TEST(RecordWalk, EveryTruncationStopsAtTheRecordItCuts) {
    const File whole = small_file();
    const RecordWalk full = walk_records(whole);
    struct Record {
        std::size_t first, size;
        std::string name;
    };
    const std::vector<Record> records = {
        {1, 484, "the header"},          {485, 1032, "menu 1"},  {1517, 179, "item 1 of menu 1"},
        {1696, 179, "item 2 of menu 1"}, {1875, 1032, "menu 2"}, {2907, 179, "item 1 of menu 2"},
    };
    for (std::size_t size = 0; size < full.records_end; ++size) {
        const File cut_file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        const RecordWalk walk = walk_records(cut_file);
        ASSERT_TRUE(walk.cut.has_value()) << size;
        const auto cut =
            std::find_if(records.begin(), records.end(), [&](const Record& r) { return size < r.first + r.size; });
        EXPECT_EQ(walk.cut->name(), cut->name) << size;
        EXPECT_EQ(walk.cut->first, cut->first) << size;
        EXPECT_EQ(walk.cut->size, cut->size) << size;
        EXPECT_EQ(walk.header_bytes, std::min<std::size_t>(size > 0 ? size - 1 : 0, 484)) << size;
        std::size_t items = 0;
        for (std::size_t m = 0; m < walk.menus.size(); ++m) {
            EXPECT_EQ(walk.menus[m].offset, full.menus[m].offset);
            EXPECT_EQ(walk.menus[m].record.item_count, full.menus[m].record.item_count);
            for (std::size_t k = 0; k < walk.menus[m].items.size(); ++k) {
                EXPECT_EQ(walk.menus[m].items[k].row, full.menus[m].items[k].row);
            }
            items += walk.menus[m].items.size();
        }
        const std::size_t walked = (walk.whole_header() ? 1 : 0) + walk.menus.size() + items;
        EXPECT_EQ(walked, static_cast<std::size_t>(cut - records.begin())) << size;
    }
}

// Counts at their largest and no records behind them: the walk stops at the end of the file.
TEST(RecordWalk, ReadsNothingOutsideTheFile) {
    const RecordWalk walk = walk_records(File(3000, 0xFF));
    ASSERT_TRUE(walk.cut.has_value());
    EXPECT_EQ(walk.cut->name(), "item 9 of menu 1");
    EXPECT_EQ(walk.menus.size(), 1U);
    EXPECT_EQ(walk.menus[0].items.size(), 8U);
}

}  // namespace
}  // namespace tools
