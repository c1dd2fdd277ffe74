#pragma once

// The player-wide state of one run: the loaded presentation, its open file and the counters.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/vga_palette.h"
#include "fileio/dos_file.h"
#include "player/records.h"

namespace player {

inline constexpr std::size_t menu_table_size = 300;

// A loaded menu: its record as read, and its items in file order (item k at index k - 1).
struct Menu {
    MenuRecord record;
    std::vector<std::unique_ptr<ItemRecord>> items;
};

struct Player {
    PresentationHeader header;
    // Entries 1..menu_count refer to the loaded menus; entry 0 and the rest stay empty.
    std::array<std::unique_ptr<Menu>, menu_table_size + 1> menu_table;
    fileio::RecordFile data_file;
    TailName data_file_name;
    std::uint8_t current_menu = 1;
    std::uint8_t export_counter = 1;
    console::Palette saved_palette{};
    bool faded_out = false;
    // The range of the screen the viewer shows, for a tool that pictures it whole; empty
    // outside the viewer.
    ScreenRange viewed_screen;
};

// Menu n of the table, or null when no loaded menu has that number.
const Menu* find_menu(const Player& player, std::uint8_t number);
// Item k (from 1) of a menu, or null when the menu has no such item.
const ItemRecord* find_item(const Menu& menu, std::uint8_t number);

}  // namespace player
