#pragma once

// Builds byte-exact presentation files: the header, each menu followed by its items, then the
// screens, which records refer to by the ranges the builder gives them once laid out. A range
// holds signed 32-bit offsets, so every screen must end by max_file_size, and so does the file;
// the builder refuses a layout that does not, rather than wrap an offset.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/records.h"

namespace authoring {

using ScreenImage = std::vector<std::uint8_t>;
using ScreenId = std::size_t;

// The largest offset a range can name, 2^31 - 1: no screen ends past it, no file is larger.
inline constexpr std::uint64_t max_file_size = 0x7FFFFFFF;
// A file holds at most 255 menus of at most 255 items each: the counts are single bytes.
inline constexpr std::size_t max_menus = 255;
inline constexpr std::size_t max_items = 255;

// Where a screen lies once laid out; it fits when it ends by max_file_size.
struct ScreenPlace {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool fits() const { return end <= max_file_size; }
};

struct ItemSpec {
    player::ItemRecord record;
    std::optional<ScreenId> screen;  // when set, replaces record.screen
};

struct MenuSpec {
    player::MenuRecord record;  // item_count is taken from items
    std::optional<ScreenId> background;
    std::vector<ItemSpec> items;
    // The stored bytes of the item slots, which the player never reads; zeros unless given.
    std::optional<std::array<std::uint8_t, player::MenuRecord::item_slots * 4>> stored_slots;
};

class PresentationBuilder {
public:
    player::PresentationHeader header;  // menu_count is taken from menus
    std::optional<ScreenId> intro_screen;
    std::optional<ScreenId> exit_screen;
    std::optional<ScreenId> frame_screen;
    std::vector<MenuSpec> menus;
    std::uint8_t first_byte = 0;  // byte 0 of the file, which the player never reads

    // A screen goes after the records and the screens before it, or at a fixed offset, which
    // must lie past the records and clear of every other screen.
    ScreenId add_screen(ScreenImage image, std::optional<std::uint32_t> offset = std::nullopt);
    const ScreenImage& screen(ScreenId id) const { return screens_.at(id).image; }
    std::size_t screen_count() const { return screens_.size(); }

    // Where the records end and the screens begin.
    std::size_t records_size() const;
    // Where each screen goes: those at fixed offsets there, the others one after another past
    // the records and every fixed screen.
    std::vector<ScreenPlace> screen_places() const;
    // The range a screen gets in the built file; nullopt when it does not fit.
    std::optional<player::ScreenRange> range_of(ScreenId screen) const;

    // The file; nullopt when a screen does not fit or there are too many menus or items.
    std::optional<std::vector<std::uint8_t>> build() const;

private:
    struct PlacedScreen {
        ScreenImage image;
        std::optional<std::uint32_t> offset;
    };

    std::vector<PlacedScreen> screens_;
};

// An item record with its labels and position; the rest at their defaults.
player::ItemRecord make_item(player::ItemAction action, std::string_view normal_label, std::string_view selected_label,
                             std::uint8_t column, std::uint8_t row);

// A screen of whole lines from text: each line cut or padded to 80 cells in one attribute.
ScreenImage text_screen(const std::vector<std::string>& lines, std::uint8_t attribute);

}  // namespace authoring
