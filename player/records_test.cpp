#include "player/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The record layout checked against bytes written by hand, one line a field, at the offsets of
// the file format's tables. Every other test builds its files with the encoder, which shares
// its offsets with the decoder, so only these tests see a swapped or shifted offset.

namespace player {
namespace {

// The stored sizes as the file format gives them.
static_assert(ScreenRange::stored_size == 8);
static_assert(Label::stored_size == 41 && BarString::stored_size == 11 && TailName::stored_size == 21);
static_assert(ItemRecord::stored_size == 179);
static_assert(FrameLayout::stored_size == 38);
static_assert(PresentationHeader::stored_size == 484 && PresentationHeader::file_offset == 1);
static_assert(MenuRecord::stored_size == 1032);

// Writes little-endian values into a record at offsets relative to its start. Independent of
// the project's byte-order helpers, so a fault there cannot cancel out.
class RecordWriter {
public:
    explicit RecordWriter(std::span<std::uint8_t> record) : record_(record) {}
    RecordWriter part(std::size_t offset, std::size_t size) const {
        return RecordWriter(record_.subspan(offset, size));
    }
    void u8(std::size_t offset, std::uint8_t value) const { record_[offset] = value; }
    void i32(std::size_t offset, std::int32_t value) const {
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < 4; ++i) record_[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // A length byte, then the characters.
    void text(std::size_t offset, std::string_view characters) const {
        u8(offset, static_cast<std::uint8_t>(characters.size()));
        std::copy(characters.begin(), characters.end(), record_.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
    }

private:
    std::span<std::uint8_t> record_;
};

// An item whose fields all differ, numbers and text lengths alike; `tag` and `name` keep two
// items apart.
void write_item(const RecordWriter& item, std::uint8_t tag, const std::string& name) {
    item.i32(0, 0x01020300 + tag);          // screen.start (its low byte is target_menu)
    item.i32(4, 0x05060700 + tag);          // screen.end
    item.text(8, name + " selected");       // selected_label
    item.text(49, name + " normal");        // normal_label
    item.text(90, name + " title");         // title
    item.text(131, "subtitle of " + name);  // subtitle
    item.u8(172, tag + 1);                  // fade_after
    item.u8(173, tag + 2);                  // auto_scroll
    item.u8(174, tag + 3);                  // framed
    item.u8(175, tag + 4);                  // not read by the player
    item.u8(176, tag + 5);                  // action
    item.u8(177, tag + 6);                  // column
    item.u8(178, tag + 7);                  // row
}

void expect_item(const ItemRecord& item, std::uint8_t tag, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(item.screen, (ScreenRange{0x01020300 + tag, 0x05060700 + tag}));
    EXPECT_EQ(item.target_menu(), tag);
    EXPECT_EQ(item.selected_label.text(), name + " selected");
    EXPECT_EQ(item.normal_label.text(), name + " normal");
    EXPECT_EQ(item.title.text(), name + " title");
    EXPECT_EQ(item.subtitle.text(), "subtitle of " + name);
    EXPECT_EQ(item.fade_after, tag + 1);
    EXPECT_EQ(item.auto_scroll, tag + 2);
    EXPECT_EQ(item.framed, tag + 3);
    EXPECT_EQ(item.unused, tag + 4);
    EXPECT_EQ(static_cast<int>(item.action), tag + 5);
    EXPECT_EQ(item.column, tag + 6);
    EXPECT_EQ(item.row, tag + 7);
}

TEST(Records, ItemFieldsSitAtTheirOffsets) {
    std::array<std::uint8_t, 179> bytes{};
    write_item(RecordWriter(bytes), 0x70, "item");
    expect_item(decode_item(bytes), 0x70, "item");
}

TEST(Records, HeaderFieldsSitAtTheirOffsets) {
    std::array<std::uint8_t, 484> bytes{};
    const RecordWriter header(bytes);
    header.u8(0, 1);                                  // bright_background
    header.u8(1, 2);                                  // menu_wrap
    header.u8(2, 3);                                  // keep_cursor
    header.u8(3, 7);                                  // fade_delay
    header.u8(4, 9);                                  // reveal_delay
    header.u8(5, 0xA5);                               // first of the 82 bytes not read
    header.u8(86, 0xA6);                              // last of them
    write_item(header.part(87, 179), 0x10, "intro");  // intro_item
    write_item(header.part(266, 179), 0x20, "exit");  // exit_item
    const RecordWriter frame = header.part(445, 38);  // frame
    frame.i32(0, 4000);                               // frame_screen.start
    frame.i32(4, 8000);                               // frame_screen.end
    frame.u8(8, 4);                                   // first_text_row
    frame.u8(9, 12);                                  // title_column
    frame.u8(10, 5);                                  // title_row
    frame.u8(11, 30);                                 // subtitle_column
    frame.u8(12, 6);                                  // subtitle_row
    frame.u8(13, 60);                                 // bar_column
    frame.u8(14, 24);                                 // bar_row
    frame.u8(15, 8);                                  // bar_length
    frame.text(16, "|14#");                           // bar_filled
    frame.text(27, "|08-------");                     // bar_empty, all 10 characters
    header.u8(483, 13);                               // menu_count

    const PresentationHeader decoded = decode_header(bytes);
    EXPECT_EQ(decoded.bright_background, 1);
    EXPECT_EQ(decoded.menu_wrap, 2);
    EXPECT_EQ(decoded.keep_cursor, 3);
    EXPECT_EQ(decoded.fade_delay, 7);
    EXPECT_EQ(decoded.reveal_delay, 9);
    EXPECT_EQ(decoded.unused.front(), 0xA5);
    EXPECT_EQ(decoded.unused.back(), 0xA6);
    expect_item(decoded.intro_item, 0x10, "intro");
    expect_item(decoded.exit_item, 0x20, "exit");
    EXPECT_EQ(decoded.frame.frame_screen, (ScreenRange{4000, 8000}));
    EXPECT_EQ(decoded.frame.first_text_row, 4);
    EXPECT_EQ(decoded.frame.title_column, 12);
    EXPECT_EQ(decoded.frame.title_row, 5);
    EXPECT_EQ(decoded.frame.subtitle_column, 30);
    EXPECT_EQ(decoded.frame.subtitle_row, 6);
    EXPECT_EQ(decoded.frame.bar_column, 60);
    EXPECT_EQ(decoded.frame.bar_row, 24);
    EXPECT_EQ(decoded.frame.bar_length, 8);
    EXPECT_EQ(decoded.frame.bar_filled.text(), "|14#");
    EXPECT_EQ(decoded.frame.bar_empty.text(), "|08-------");
    EXPECT_EQ(decoded.menu_count, 13);
}

TEST(Records, MenuFieldsSitAtTheirOffsets) {
    std::array<std::uint8_t, 1032> bytes{};
    const RecordWriter menu(bytes);
    menu.u8(0, 6);                                     // menu_number
    menu.u8(1, 2);                                     // parent_menu
    menu.u8(2, 3);                                     // item_count
    menu.i32(3, 2000);                                 // background.start
    menu.i32(7, 6000);                                 // background.end
    menu.u8(11, 1);                                    // fade_on_enter
    std::fill(bytes.begin() + 12, bytes.end(), 0xFF);  // the 255 four-byte item slots, not read

    const MenuRecord decoded = decode_menu(bytes);
    EXPECT_EQ(decoded.menu_number, 6);
    EXPECT_EQ(decoded.parent_menu, 2);
    EXPECT_EQ(decoded.item_count, 3);
    EXPECT_EQ(decoded.background, (ScreenRange{2000, 6000}));
    EXPECT_EQ(decoded.fade_on_enter, 1);
}

// The length byte is kept as stored; the text is that many characters, never more than the
// capacity whatever the byte claims.
template <std::size_t Capacity>
void expect_text_within_capacity() {
    SCOPED_TRACE(Capacity);
    std::array<std::uint8_t, Capacity + 1> bytes{};
    std::string characters;
    for (std::size_t i = 0; i < Capacity; ++i) characters += static_cast<char>('A' + i % 26);
    std::copy(characters.begin(), characters.end(), bytes.begin() + 1);
    struct Case {
        std::uint8_t length_byte;
        std::size_t text_size;
    };
    for (const Case c :
         {Case{0, 0}, Case{3, 3}, Case{Capacity, Capacity}, Case{Capacity + 1, Capacity}, Case{255, Capacity}}) {
        bytes[0] = c.length_byte;
        const BoundedString<Capacity> string = decode_string<Capacity>(bytes);
        EXPECT_EQ(string.length, c.length_byte);
        EXPECT_EQ(string.text(), characters.substr(0, c.text_size)) << "length byte " << int{c.length_byte};
    }
}

TEST(Records, StringsKeepTheirLengthByteAndStopAtTheirCapacity) {
    expect_text_within_capacity<10>();
    expect_text_within_capacity<20>();
    expect_text_within_capacity<40>();
}

TEST(Records, AnOverlongLengthByteDoesNotReachIntoTheNextField) {
    std::array<std::uint8_t, 38> bytes{};
    const RecordWriter frame(bytes);
    frame.text(16, "|14#######");  // bar_filled, all 10 characters
    frame.u8(16, 200);             // its length byte claiming more
    frame.text(27, "|08-");        // bar_empty
    const FrameLayout decoded = decode_frame(bytes);
    EXPECT_EQ(decoded.bar_filled.length, 200);
    EXPECT_EQ(decoded.bar_filled.text(), "|14#######");
    EXPECT_EQ(decoded.bar_empty.text(), "|08-");
}

}  // namespace
}  // namespace player
