#include "testing/record_deck.h"

#include "authoring/presentation_builder.h"
#include "testing/presentation_fixture.h"

namespace testing_support {

std::vector<std::uint8_t> record_deck() {
    using authoring::make_item;
    using player::ItemAction;
    authoring::PresentationBuilder builder;
    builder.header.fade_delay = 4;
    builder.header.reveal_delay = 40;
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.background = builder.add_screen(authoring::text_screen({"MENU"}, 0x1E));
    menu.items.push_back({make_item(ItemAction::view, "blink", "BLINK", 1, 3),
                          builder.add_screen(authoring::text_screen({"BLINK"}, 0x8F))});
    authoring::ItemSpec scrolled{make_item(ItemAction::view, "long", "LONG", 1, 4),
                                 builder.add_screen(numbered_screen(60))};
    scrolled.record.auto_scroll = 1;
    scrolled.record.fade_after = 1;
    menu.items.push_back(scrolled);
    menu.items.push_back({make_item(ItemAction::quit, "quit", "QUIT", 1, 5), {}});
    builder.menus.push_back(menu);
    return builder.build().value();
}

}  // namespace testing_support
