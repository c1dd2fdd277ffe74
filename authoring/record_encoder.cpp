#include "authoring/record_encoder.h"

#include <algorithm>
#include <span>

#include "player/byte_order.h"

namespace authoring {

namespace {

using player::write_i32_le;

void put_range(std::span<std::uint8_t> bytes, std::size_t offset, const player::ScreenRange& range) {
    write_i32_le(bytes, offset, range.start);
    write_i32_le(bytes, offset + 4, range.end);
}

template <std::size_t Capacity>
void put_string(std::span<std::uint8_t> bytes, std::size_t offset, const player::BoundedString<Capacity>& string) {
    bytes[offset] = string.length;
    std::copy(string.characters.begin(), string.characters.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

template <std::size_t N>
void put_bytes(std::span<std::uint8_t> bytes, std::size_t offset, const std::array<std::uint8_t, N>& source) {
    std::copy(source.begin(), source.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::array<std::uint8_t, player::ItemRecord::stored_size> encode_item(const player::ItemRecord& item) {
    using O = player::ItemRecord::Offsets;
    std::array<std::uint8_t, player::ItemRecord::stored_size> bytes{};
    put_range(bytes, O::screen, item.screen);
    put_string(bytes, O::selected_label, item.selected_label);
    put_string(bytes, O::normal_label, item.normal_label);
    put_string(bytes, O::title, item.title);
    put_string(bytes, O::subtitle, item.subtitle);
    bytes[O::fade_after] = item.fade_after;
    bytes[O::auto_scroll] = item.auto_scroll;
    bytes[O::framed] = item.framed;
    bytes[O::unused] = item.unused;
    bytes[O::action] = static_cast<std::uint8_t>(item.action);
    bytes[O::column] = item.column;
    bytes[O::row] = item.row;
    return bytes;
}

std::array<std::uint8_t, player::FrameLayout::stored_size> encode_frame(const player::FrameLayout& frame) {
    using O = player::FrameLayout::Offsets;
    std::array<std::uint8_t, player::FrameLayout::stored_size> bytes{};
    put_range(bytes, O::frame_screen, frame.frame_screen);
    bytes[O::first_text_row] = frame.first_text_row;
    bytes[O::title_column] = frame.title_column;
    bytes[O::title_row] = frame.title_row;
    bytes[O::subtitle_column] = frame.subtitle_column;
    bytes[O::subtitle_row] = frame.subtitle_row;
    bytes[O::bar_column] = frame.bar_column;
    bytes[O::bar_row] = frame.bar_row;
    bytes[O::bar_length] = frame.bar_length;
    put_string(bytes, O::bar_filled, frame.bar_filled);
    put_string(bytes, O::bar_empty, frame.bar_empty);
    return bytes;
}

std::array<std::uint8_t, player::PresentationHeader::stored_size> encode_header(
    const player::PresentationHeader& header) {
    using O = player::PresentationHeader::Offsets;
    std::array<std::uint8_t, player::PresentationHeader::stored_size> bytes{};
    bytes[O::bright_background] = header.bright_background;
    bytes[O::menu_wrap] = header.menu_wrap;
    bytes[O::keep_cursor] = header.keep_cursor;
    bytes[O::fade_delay] = header.fade_delay;
    bytes[O::reveal_delay] = header.reveal_delay;
    put_bytes(bytes, O::unused, header.unused);
    put_bytes(bytes, O::intro_item, encode_item(header.intro_item));
    put_bytes(bytes, O::exit_item, encode_item(header.exit_item));
    put_bytes(bytes, O::frame, encode_frame(header.frame));
    bytes[O::menu_count] = header.menu_count;
    return bytes;
}

std::array<std::uint8_t, player::MenuRecord::stored_size> encode_menu(const player::MenuRecord& menu) {
    using O = player::MenuRecord::Offsets;
    std::array<std::uint8_t, player::MenuRecord::stored_size> bytes{};
    bytes[O::menu_number] = menu.menu_number;
    bytes[O::parent_menu] = menu.parent_menu;
    bytes[O::item_count] = menu.item_count;
    put_range(bytes, O::background, menu.background);
    bytes[O::fade_on_enter] = menu.fade_on_enter;
    return bytes;
}

}  // namespace authoring
