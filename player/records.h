#pragma once

// The records of a presentation file, decoded field by field from their little-endian bytes.
//
// File layout: byte 0 is not read; the 484-byte header starts at offset 1; then each menu
// record (1032 bytes) followed by its item records (179 bytes each), menu after menu; screen
// images lie anywhere and are referenced by absolute byte ranges.
//
// ScreenRange, 8 bytes: start i32 at 0 (first byte), end i32 at 4 (just past the last byte).
//
// ItemRecord, 179 bytes: screen range at 0 (for open_menu items its byte 0 is the target menu),
// selected_label at 8, normal_label at 49, title at 90, subtitle at 131 (strings of a length byte
// and 40 characters), fade_after 172, auto_scroll 173, framed 174, an unused byte 175, action
// 176, column 177, row 178.
//
// PresentationHeader, 484 bytes: bright_background 0, menu_wrap 1, keep_cursor 2, fade_delay 3,
// reveal_delay 4, 82 unused bytes from 5, intro_item at 87, exit_item at 266, frame at 445,
// menu_count at 483.
//
// FrameLayout, 38 bytes: frame_screen range at 0, first_text_row 8, title_column 9, title_row
// 10, subtitle_column 11, subtitle_row 12, bar_column 13, bar_row 14, bar_length 15, bar_filled
// at 16 and bar_empty at 27 (strings of a length byte and 10 characters).
//
// MenuRecord, 1032 bytes: menu_number 0, parent_menu 1, item_count 2, background range at 3,
// fade_on_enter 11, and 255 four-byte item slots from 12 whose stored bytes are not read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace player {

// A length-prefixed string of fixed capacity. The text never reaches past the capacity,
// whatever the stored length byte says.
template <std::size_t Capacity>
struct BoundedString {
    static constexpr std::size_t capacity = Capacity;
    static constexpr std::size_t stored_size = Capacity + 1;
    std::uint8_t length = 0;  // as stored
    std::array<char, Capacity> characters{};

    std::string_view text() const { return {characters.data(), length < Capacity ? length : Capacity}; }
};

using Label = BoundedString<40>;
using BarString = BoundedString<10>;
using TailName = BoundedString<20>;

struct ScreenRange {
    static constexpr std::size_t stored_size = 8;
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool operator==(const ScreenRange&) const = default;
};

// What Enter on an item does; any other stored value does nothing.
enum class ItemAction : std::uint8_t { view = 0, open_menu = 1, back = 2, quit = 3 };

struct ItemRecord {
    static constexpr std::size_t stored_size = 179;
    struct Offsets {
        static constexpr std::size_t screen = 0, selected_label = 8, normal_label = 49, title = 90, subtitle = 131,
                                     fade_after = 172, auto_scroll = 173, framed = 174, unused = 175, action = 176,
                                     column = 177, row = 178;
    };
    ScreenRange screen;
    Label selected_label;
    Label normal_label;
    Label title;
    Label subtitle;
    std::uint8_t fade_after = 0;
    std::uint8_t auto_scroll = 0;
    std::uint8_t framed = 0;
    std::uint8_t unused = 0;
    ItemAction action = ItemAction::view;
    std::uint8_t column = 0;
    std::uint8_t row = 0;

    // The menu an open_menu item opens: the low byte of its screen range's start.
    std::uint8_t target_menu() const { return static_cast<std::uint8_t>(screen.start & 0xFF); }
};

struct FrameLayout {
    static constexpr std::size_t stored_size = 38;
    struct Offsets {
        static constexpr std::size_t frame_screen = 0, first_text_row = 8, title_column = 9, title_row = 10,
                                     subtitle_column = 11, subtitle_row = 12, bar_column = 13, bar_row = 14,
                                     bar_length = 15, bar_filled = 16, bar_empty = 27;
    };
    ScreenRange frame_screen;
    std::uint8_t first_text_row = 0;
    std::uint8_t title_column = 0;
    std::uint8_t title_row = 0;
    std::uint8_t subtitle_column = 0;
    std::uint8_t subtitle_row = 0;
    std::uint8_t bar_column = 0;
    std::uint8_t bar_row = 0;
    std::uint8_t bar_length = 0;
    BarString bar_filled;
    BarString bar_empty;
};

struct PresentationHeader {
    static constexpr std::size_t stored_size = 484;
    static constexpr std::size_t file_offset = 1;
    struct Offsets {
        static constexpr std::size_t bright_background = 0, menu_wrap = 1, keep_cursor = 2, fade_delay = 3,
                                     reveal_delay = 4, unused = 5, intro_item = 87, exit_item = 266, frame = 445,
                                     menu_count = 483;
    };
    static constexpr std::size_t unused_size = 82;
    std::uint8_t bright_background = 0;
    std::uint8_t menu_wrap = 0;
    std::uint8_t keep_cursor = 0;
    std::uint8_t fade_delay = 0;
    std::uint8_t reveal_delay = 0;
    std::array<std::uint8_t, unused_size> unused{};
    ItemRecord intro_item;
    ItemRecord exit_item;
    FrameLayout frame;
    std::uint8_t menu_count = 0;
};

struct MenuRecord {
    static constexpr std::size_t stored_size = 1032;
    static constexpr std::size_t item_slots = 255;
    struct Offsets {
        static constexpr std::size_t menu_number = 0, parent_menu = 1, item_count = 2, background = 3,
                                     fade_on_enter = 11, item_slots = 12;
    };
    std::uint8_t menu_number = 0;
    std::uint8_t parent_menu = 0;
    std::uint8_t item_count = 0;
    ScreenRange background;
    std::uint8_t fade_on_enter = 0;
};

static_assert(ItemRecord::Offsets::row + 1 == ItemRecord::stored_size);
static_assert(ItemRecord::Offsets::subtitle + Label::stored_size == ItemRecord::Offsets::fade_after);
static_assert(FrameLayout::Offsets::bar_empty + BarString::stored_size == FrameLayout::stored_size);
static_assert(PresentationHeader::Offsets::unused + PresentationHeader::unused_size ==
              PresentationHeader::Offsets::intro_item);
static_assert(PresentationHeader::Offsets::intro_item + ItemRecord::stored_size ==
              PresentationHeader::Offsets::exit_item);
static_assert(PresentationHeader::Offsets::exit_item + ItemRecord::stored_size == PresentationHeader::Offsets::frame);
static_assert(PresentationHeader::Offsets::frame + FrameLayout::stored_size == PresentationHeader::Offsets::menu_count);
static_assert(PresentationHeader::Offsets::menu_count + 1 == PresentationHeader::stored_size);
static_assert(MenuRecord::Offsets::item_slots + MenuRecord::item_slots * 4 == MenuRecord::stored_size);

// Decoding reads exactly the record's bytes; the spans' sizes make a short buffer impossible.
ScreenRange decode_screen_range(std::span<const std::uint8_t, ScreenRange::stored_size> bytes);
ItemRecord decode_item(std::span<const std::uint8_t, ItemRecord::stored_size> bytes);
FrameLayout decode_frame(std::span<const std::uint8_t, FrameLayout::stored_size> bytes);
PresentationHeader decode_header(std::span<const std::uint8_t, PresentationHeader::stored_size> bytes);
MenuRecord decode_menu(std::span<const std::uint8_t, MenuRecord::stored_size> bytes);
template <std::size_t Capacity>
BoundedString<Capacity> decode_string(std::span<const std::uint8_t, Capacity + 1> bytes);

}  // namespace player
