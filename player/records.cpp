#include "player/records.h"

#include <algorithm>

#include "player/byte_order.h"

namespace player {

namespace {

template <std::size_t Offset, std::size_t Size, std::size_t Extent>
std::span<const std::uint8_t, Size> field(std::span<const std::uint8_t, Extent> bytes) {
    static_assert(Offset + Size <= Extent, "field outside its record");
    return bytes.template subspan<Offset, Size>();
}

}  // namespace

template <std::size_t Capacity>
BoundedString<Capacity> decode_string(std::span<const std::uint8_t, Capacity + 1> bytes) {
    BoundedString<Capacity> string;
    string.length = bytes[0];
    std::copy(bytes.begin() + 1, bytes.end(), string.characters.begin());
    return string;
}

template BoundedString<40> decode_string<40>(std::span<const std::uint8_t, 41>);
template BoundedString<20> decode_string<20>(std::span<const std::uint8_t, 21>);
template BoundedString<10> decode_string<10>(std::span<const std::uint8_t, 11>);

ScreenRange decode_screen_range(std::span<const std::uint8_t, ScreenRange::stored_size> bytes) {
    return {read_i32_le(bytes, 0), read_i32_le(bytes, 4)};
}

ItemRecord decode_item(std::span<const std::uint8_t, ItemRecord::stored_size> bytes) {
    using O = ItemRecord::Offsets;
    constexpr std::size_t label = Label::stored_size;
    ItemRecord item;
    item.screen = decode_screen_range(field<O::screen, ScreenRange::stored_size>(bytes));
    item.selected_label = decode_string<40>(field<O::selected_label, label>(bytes));
    item.normal_label = decode_string<40>(field<O::normal_label, label>(bytes));
    item.title = decode_string<40>(field<O::title, label>(bytes));
    item.subtitle = decode_string<40>(field<O::subtitle, label>(bytes));
    item.fade_after = bytes[O::fade_after];
    item.auto_scroll = bytes[O::auto_scroll];
    item.framed = bytes[O::framed];
    item.unused = bytes[O::unused];
    item.action = static_cast<ItemAction>(bytes[O::action]);
    item.column = bytes[O::column];
    item.row = bytes[O::row];
    return item;
}

FrameLayout decode_frame(std::span<const std::uint8_t, FrameLayout::stored_size> bytes) {
    using O = FrameLayout::Offsets;
    FrameLayout frame;
    frame.frame_screen = decode_screen_range(field<O::frame_screen, ScreenRange::stored_size>(bytes));
    frame.first_text_row = bytes[O::first_text_row];
    frame.title_column = bytes[O::title_column];
    frame.title_row = bytes[O::title_row];
    frame.subtitle_column = bytes[O::subtitle_column];
    frame.subtitle_row = bytes[O::subtitle_row];
    frame.bar_column = bytes[O::bar_column];
    frame.bar_row = bytes[O::bar_row];
    frame.bar_length = bytes[O::bar_length];
    frame.bar_filled = decode_string<10>(field<O::bar_filled, BarString::stored_size>(bytes));
    frame.bar_empty = decode_string<10>(field<O::bar_empty, BarString::stored_size>(bytes));
    return frame;
}

PresentationHeader decode_header(std::span<const std::uint8_t, PresentationHeader::stored_size> bytes) {
    using O = PresentationHeader::Offsets;
    PresentationHeader header;
    header.bright_background = bytes[O::bright_background];
    header.menu_wrap = bytes[O::menu_wrap];
    header.keep_cursor = bytes[O::keep_cursor];
    header.fade_delay = bytes[O::fade_delay];
    header.reveal_delay = bytes[O::reveal_delay];
    const auto unused = field<O::unused, PresentationHeader::unused_size>(bytes);
    std::copy(unused.begin(), unused.end(), header.unused.begin());
    header.intro_item = decode_item(field<O::intro_item, ItemRecord::stored_size>(bytes));
    header.exit_item = decode_item(field<O::exit_item, ItemRecord::stored_size>(bytes));
    header.frame = decode_frame(field<O::frame, FrameLayout::stored_size>(bytes));
    header.menu_count = bytes[O::menu_count];
    return header;
}

MenuRecord decode_menu(std::span<const std::uint8_t, MenuRecord::stored_size> bytes) {
    using O = MenuRecord::Offsets;
    MenuRecord menu;
    menu.menu_number = bytes[O::menu_number];
    menu.parent_menu = bytes[O::parent_menu];
    menu.item_count = bytes[O::item_count];
    menu.background = decode_screen_range(field<O::background, ScreenRange::stored_size>(bytes));
    menu.fade_on_enter = bytes[O::fade_on_enter];
    return menu;
}

}  // namespace player
