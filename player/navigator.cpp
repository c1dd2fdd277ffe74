#include "player/navigator.h"

#include "console/bios_keys.h"
#include "console/keyboard.h"
#include "console/palette_fade.h"
#include "console/pipe_writer.h"
#include "console/screen.h"
#include "player/export.h"
#include "player/screen_copy.h"
#include "player/viewer.h"

namespace player {

namespace {

struct Navigation {
    std::uint8_t selected_item = 1;
    bool redraw = true;
    bool running = true;
};

void draw_labels(console::Machine& machine, const Menu& menu, std::uint8_t selected_item) {
    for (const auto& item : menu.items) {
        console::goto_cell(machine, item->column, item->row);
        console::write_piped(machine, item->normal_label.text());
    }
    const ItemRecord& selected = *menu.items[selected_item - 1U];
    console::goto_cell(machine, selected.column, selected.row);
    console::write_piped(machine, selected.selected_label.text());
}

// A menu change to a menu that is not loaded is refused; the palette is not left dark by the
// fade-out of the Enter that asked for it.
void change_menu(console::Machine& machine, Player& player, Navigation& navigation, std::uint8_t number) {
    if (find_menu(player, number) == nullptr) {
        if (player.faded_out) {
            draw_menu_background(machine, player);
            navigation.redraw = true;
        }
        return;
    }
    player.current_menu = number;
    navigation.selected_item = 1;
    navigation.redraw = true;
    draw_menu_background(machine, player);
}

void move_selection(const Player& player, const Menu& menu, Navigation& navigation, std::uint8_t scan_code) {
    const auto count = static_cast<std::uint8_t>(menu.items.size());
    const bool wrap = player.header.menu_wrap != 0;
    std::uint8_t& selected = navigation.selected_item;
    const std::uint8_t before = selected;
    bool moved = false;
    switch (scan_code) {
    case console::scan::up:
    case console::scan::left:
        if (selected > 1) {
            --selected;
        } else if (wrap) {
            selected = count;
        }
        moved = selected != before || wrap;
        break;
    case console::scan::down:
    case console::scan::right:
        if (selected < count) {
            ++selected;
        } else if (wrap) {
            selected = 1;
        }
        moved = selected != before || wrap;
        break;
    case console::scan::home:
        moved = selected != 1;
        selected = 1;
        break;
    case console::scan::end:
        moved = selected != count;
        selected = count;
        break;
    default:
        break;
    }
    navigation.redraw = navigation.redraw || moved;
}

void enter(console::Machine& machine, Player& player, const Menu& menu, Navigation& navigation) {
    if (menu.record.fade_on_enter != 0) {
        console::fade_out(machine, player.saved_palette, player.header.fade_delay);
        player.faded_out = true;
    }
    const ItemRecord& item = *menu.items[navigation.selected_item - 1U];
    switch (item.action) {
    case ItemAction::view:
        navigation.redraw = true;
        view_screen(machine, player, navigation.selected_item, item.screen.start, item.screen.end, item.framed,
                    item.auto_scroll, item.fade_after);
        draw_menu_background(machine, player);
        break;
    case ItemAction::open_menu:
        change_menu(machine, player, navigation, item.target_menu());
        break;
    case ItemAction::back:
        change_menu(machine, player, navigation, menu.record.parent_menu);
        break;
    case ItemAction::quit:
        navigation.running = false;
        break;
    default:
        break;
    }
}

void escape(console::Machine& machine, Player& player, const Menu* menu, Navigation& navigation) {
    if (menu == nullptr || menu->record.menu_number == menu->record.parent_menu ||
        find_menu(player, menu->record.parent_menu) == nullptr) {
        navigation.running = false;
        return;
    }
    change_menu(machine, player, navigation, menu->record.parent_menu);
}

void export_selected(console::Machine& machine, Player& player, const Menu& menu, const Navigation& navigation,
                     bool raw) {
    const ItemRecord& item = *menu.items[navigation.selected_item - 1U];
    if (item.action != ItemAction::view) return;
    if (raw) {
        export_bin(machine, player, item.screen.start, item.screen.end);
    } else {
        export_txt(machine, player, item.screen.start, item.screen.end);
    }
}

}  // namespace

void draw_menu_background(console::Machine& machine, Player& player) {
    console::clear_screen(machine);
    if (const Menu* menu = find_menu(player, player.current_menu))
        copy_page_range(machine, player, menu->record.background);
    if (player.faded_out) {
        console::fade_in(machine, player.saved_palette, player.header.fade_delay);
        player.faded_out = false;
    }
}

void run_menu(console::Machine& machine, Player& player) {
    draw_menu_background(machine, player);
    Navigation navigation;
    while (navigation.running) {
        const Menu* menu = find_menu(player, player.current_menu);
        const bool has_items = menu != nullptr && !menu->items.empty();
        if (navigation.redraw && has_items) draw_labels(machine, *menu, navigation.selected_item);
        navigation.redraw = false;

        const std::uint8_t key = console::read_key(machine);
        if (key == console::character::escape) {
            escape(machine, player, menu, navigation);
            continue;
        }
        if (key == 0) {
            const std::uint8_t scan_code = console::read_key(machine);
            if (has_items) move_selection(player, *menu, navigation, scan_code);
            continue;
        }
        if (!has_items) continue;
        switch (key) {
        case console::character::enter:
            enter(machine, player, *menu, navigation);
            break;
        case 'B':
        case 'b':
            export_selected(machine, player, *menu, navigation, true);
            break;
        case 'T':
        case 't':
            export_selected(machine, player, *menu, navigation, false);
            break;
        default:
            break;
        }
    }
}

}  // namespace player
