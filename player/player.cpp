#include "player/player.h"

namespace player {

const Menu* find_menu(const Player& player, std::uint8_t number) { return player.menu_table[number].get(); }

const ItemRecord* find_item(const Menu& menu, std::uint8_t number) {
    if (number == 0 || number > menu.items.size()) return nullptr;
    return menu.items[number - 1U].get();
}

}  // namespace player
