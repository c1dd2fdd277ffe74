#include "authoring/presentation_builder.h"

#include <gtest/gtest.h>

#include <span>

#include "authoring/record_encoder.h"
#include "player/byte_order.h"

namespace authoring {
namespace {

using player::ItemAction;

PresentationBuilder two_menus_of_three_and_two_items() {
    PresentationBuilder builder;
    for (int items : {3, 2}) {
        MenuSpec menu;
        for (int i = 0; i < items; ++i) menu.items.push_back({make_item(ItemAction::view, "n", "s", 1, 1), {}});
        builder.menus.push_back(menu);
    }
    return builder;
}

TEST(PresentationBuilder, RecordsFollowOneAnotherWithoutGaps) {
    PresentationBuilder builder = two_menus_of_three_and_two_items();
    const ScreenId screen = builder.add_screen(text_screen({"hello"}, 0x1F));
    builder.menus[1].items[1].screen = screen;
    const auto file = builder.build().value();

    EXPECT_EQ(builder.records_size(), 3444U);
    ASSERT_EQ(file.size(), 3444U + 160);
    const std::span<const std::uint8_t> bytes(file);
    EXPECT_EQ(bytes[1 + player::PresentationHeader::Offsets::menu_count], 2);
    // Menu records at 485 and 2054, with their item counts.
    EXPECT_EQ(bytes[485 + 2], 3);
    EXPECT_EQ(bytes[2054 + 2], 2);
    // Items at 1517, 1696, 1875 (menu 1) and 3086, 3265 (menu 2): each begins with its range,
    // and the last item's range points at the screen after the records.
    for (std::size_t item : {1517U, 1696U, 1875U, 3086U}) EXPECT_EQ(player::read_i32_le(bytes, item), 0);
    EXPECT_EQ(player::read_i32_le(bytes, 3265), 3444);
    EXPECT_EQ(player::read_i32_le(bytes, 3265 + 4), 3444 + 160);
    EXPECT_EQ(bytes[3444], 'h');
    EXPECT_EQ(bytes[3445], 0x1F);
}

TEST(PresentationBuilder, EncodingIsTheInverseOfDecoding) {
    player::ItemRecord item = make_item(ItemAction::open_menu, "|14Normal", "|B1Selected", 7, 9);
    item.screen = {0x12345678, -5};
    item.title = bounded<40>("A title");
    item.subtitle = bounded<40>(std::string(50, 'x'));  // cut to the capacity
    item.fade_after = 1;
    item.auto_scroll = 2;
    item.framed = 3;
    item.unused = 4;
    const auto bytes = encode_item(item);
    const player::ItemRecord decoded = player::decode_item(bytes);
    EXPECT_EQ(encode_item(decoded), bytes);
    EXPECT_EQ(decoded.subtitle.text(), std::string(40, 'x'));
    EXPECT_EQ(decoded.target_menu(), 0x78);
    EXPECT_EQ(bytes[176], 1);

    player::PresentationHeader header;
    header.bright_background = 1;
    header.fade_delay = 9;
    header.unused[81] = 0xEE;
    header.intro_item = item;
    header.frame.bar_filled = bounded<10>("|10#");
    header.frame.first_text_row = 4;
    header.menu_count = 7;
    const auto header_bytes = encode_header(header);
    EXPECT_EQ(encode_header(player::decode_header(header_bytes)), header_bytes);
    EXPECT_EQ(header_bytes[86], 0xEE);
    EXPECT_EQ(header_bytes[445 + 8], 4);
}

// Ranges are signed 32-bit offsets: the builder refuses a screen it cannot refer to.
TEST(PresentationBuilder, RefusesScreensEndingPastTheLargestOffset) {
    PresentationBuilder builder = two_menus_of_three_and_two_items();
    const ScreenId last = builder.add_screen(ScreenImage(160, 'x'), 0x7FFFFFFF - 160);
    EXPECT_EQ(builder.range_of(last), (player::ScreenRange{0x7FFFFFFF - 160, 0x7FFFFFFF}));
    const ScreenId after = builder.add_screen(ScreenImage(1, 'y'));  // laid out after the last
    EXPECT_EQ(builder.screen_places()[after].start, 0x7FFFFFFFU);
    EXPECT_FALSE(builder.screen_places()[after].fits());
    EXPECT_EQ(builder.range_of(after), std::nullopt);
    EXPECT_EQ(builder.build(), std::nullopt);

    PresentationBuilder past_the_end;
    const ScreenId placed = past_the_end.add_screen(ScreenImage(4000, 'z'), 0x7FFFFFFF);
    EXPECT_EQ(past_the_end.screen_places()[placed].end, 0x7FFFFFFFU + 4000);
    EXPECT_EQ(past_the_end.range_of(placed), std::nullopt);
    EXPECT_EQ(past_the_end.build(), std::nullopt);
}

TEST(PresentationBuilder, RefusesMoreMenusOrItemsThanACountByteHolds) {
    PresentationBuilder builder;
    builder.menus.resize(255);
    builder.menus[0].items.resize(255);
    ASSERT_TRUE(builder.build());
    builder.menus[0].items.resize(256);
    EXPECT_EQ(builder.build(), std::nullopt);
    builder.menus[0].items.resize(1);
    builder.menus.resize(256);
    EXPECT_EQ(builder.build(), std::nullopt);
}

TEST(PresentationBuilder, TextScreenPadsAndCutsLinesToEightyCells) {
    const ScreenImage image = text_screen({"ab", std::string(90, 'z')}, 0x07);
    ASSERT_EQ(image.size(), 320U);
    EXPECT_EQ(image[0], 'a');
    EXPECT_EQ(image[4], ' ');
    EXPECT_EQ(image[160 + 158], 'z');
}

}  // namespace
}  // namespace authoring
