#include "player/driver.h"

#include "console/palette_fade.h"
#include "console/screen.h"
#include "fileio/checked_file.h"
#include "player/loader.h"
#include "player/navigator.h"
#include "player/viewer.h"

namespace player {

namespace {

// Whole 32-bit values: a range whose ends differ only in their upper bits is not empty.
void view_if_not_empty(console::Machine& machine, Player& player, const ItemRecord& item) {
    if (item.screen.start == item.screen.end) return;
    view_screen(machine, player, 0, item.screen.start, item.screen.end, item.framed, item.auto_scroll, item.fade_after);
}

// Everything before the menus.
void start_presentation(console::Machine& machine, Player& player) {
    player.export_counter = 1;
    player.current_menu = 1;
    load_presentation(machine, player);
    console::clear_screen(machine);
    if (player.header.bright_background != 0) console::set_bright_background(machine, true);
    if (player.header.keep_cursor == 0) console::hide_cursor(machine);
    view_if_not_empty(machine, player, player.header.intro_item);
}

}  // namespace

void play(console::Machine& machine) {
    Player player;
    run_player(machine, player);
}

void run_player(console::Machine& machine, Player& player) {
    read_tail_name(machine, player);
    run_presentation(machine, player);
}

void run_presentation(console::Machine& machine, Player& player) {
    start_presentation(machine, player);
    run_menu(machine, player);
    shut_down(machine, player);
}

void run_intro_alone(console::Machine& machine, Player& player) {
    start_presentation(machine, player);
    shut_down(machine, player);
}

void shut_down(console::Machine& machine, Player& player) {
    console::clear_screen(machine);
    view_if_not_empty(machine, player, player.header.exit_item);
    if (player.faded_out) {
        console::fade_in(machine, player.saved_palette, player.header.fade_delay);
        player.faded_out = false;
    }
    release_presentation(player);
    fileio::close_file(machine, player.data_file);
    if (player.header.keep_cursor == 0) console::show_cursor(machine);
    if (player.header.bright_background != 0) console::set_bright_background(machine, false);
}

void release_presentation(Player& player) {
    for (std::size_t m = 1; m <= player.header.menu_count; ++m) {
        auto& menu = player.menu_table[m];
        if (!menu) continue;
        for (auto& item : menu->items) item.reset();
        menu.reset();
    }
}

}  // namespace player
