// Writes the seed corpus of the loader fuzz target: small presentations built with the
// presentation builder, each followed by a key script that walks through what it holds.
//
//   loader_fuzz_seeds DIRECTORY [PRESENTATIONS]
//
// The seeds in testing/fuzz_corpus/loader are its output; run it again when it changes. The
// presentation files alone, without their key scripts, go into PRESENTATIONS when it is given:
// the seeds in testing/fuzz_corpus/presentation_tools.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/presentation_builder.h"
#include "authoring/record_encoder.h"
#include "testing/loader_fuzz_input.h"
#include "testing/presentation_fixture.h"

namespace {

using authoring::bounded;
using authoring::make_item;
using authoring::MenuSpec;
using authoring::PresentationBuilder;
using authoring::text_screen;
using player::ItemAction;

// Indices into key_script_alphabet.
enum Key : std::size_t {
    enter,
    escape,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    f1,
    export_bin,
    export_txt,
    plain,
    tab,
    break_key
};

struct Seed {
    const char* name;
    PresentationBuilder presentation;
    std::vector<std::uint8_t> keys;  // key bytes: an alphabet index, plus a pause if any
};

player::ItemRecord item(ItemAction action, const std::string& name, int row) {
    return make_item(action, "|07 " + name, "|B1|15>" + name, 4, static_cast<std::uint8_t>(row));
}

MenuSpec menu(int number, int parent) {
    MenuSpec result;
    result.record.menu_number = static_cast<std::uint8_t>(number);
    result.record.parent_menu = static_cast<std::uint8_t>(parent);
    return result;
}

// One menu with one item, which quits.
Seed single_quit() {
    Seed seed{"single_quit", {}, {down, up, plain, enter}};
    MenuSpec main = menu(1, 1);
    main.background = seed.presentation.add_screen(text_screen({"MENU"}, 0x17));
    main.items = {{item(ItemAction::quit, "Quit", 3), {}}};
    seed.presentation.menus = {main};
    return seed;
}

// A frame with a five-row window and a scroll bar, a screen of eight lines shown in it by hand
// and by automatic scrolling with fades, exported both ways; intro and exit screens.
Seed framed_view() {
    Seed seed{"framed_view", {}, {}};
    PresentationBuilder& p = seed.presentation;
    p.header.fade_delay = 1;
    p.header.reveal_delay = 3;
    p.header.intro_item.fade_after = 1;
    p.intro_screen = p.add_screen(text_screen({"INTRO"}, 0x4F));
    p.exit_screen = p.add_screen(text_screen({"BYE"}, 0x07));
    p.frame_screen = p.add_screen(text_screen({"FRAME", ""}, 0x30));
    // The frame screen's range is the builder's to fill in.
    p.header.frame = {.frame_screen = {},
                      .first_text_row = 20,
                      .title_column = 2,
                      .title_row = 2,
                      .subtitle_column = 2,
                      .subtitle_row = 3,
                      .bar_column = 60,
                      .bar_row = 25,
                      .bar_length = 10,
                      .bar_filled = bounded<10>("|14#"),
                      .bar_empty = bounded<10>("|08-")};
    const auto screen = p.add_screen(testing_support::numbered_screen(8));

    player::ItemRecord by_hand = item(ItemAction::view, "View", 5);
    by_hand.framed = 1;
    by_hand.title = bounded<40>("|15Title");
    by_hand.subtitle = bounded<40>("|RFsub|NL|RCtitle");
    player::ItemRecord scrolling = by_hand;
    scrolling.auto_scroll = 1;
    scrolling.fade_after = 1;
    MenuSpec main = menu(1, 1);
    main.items = {{by_hand, screen}, {scrolling, screen}, {item(ItemAction::quit, "Quit", 7), {}}};
    p.menus = {main};
    // Intro; the view by hand, scrolled and exported; the automatic scroll, interrupted after
    // half a second; quit; the exit screen.
    seed.keys = {enter,
                 enter,
                 page_down,
                 end,
                 up,
                 home,
                 down,
                 export_bin,
                 export_txt,
                 escape,
                 down,
                 enter,
                 testing_support::key_byte(enter, 5),
                 down,
                 enter,
                 enter};
    return seed;
}

// Two menus: open the second, where every Enter fades, try a menu that is not there, view a
// screen, go back (Esc and the back item), wrap round the first menu's ends and quit.
Seed two_menus() {
    Seed seed{"two_menus", {}, {}};
    PresentationBuilder& p = seed.presentation;
    p.header.menu_wrap = 1;
    p.header.fade_delay = 1;
    const auto background = p.add_screen(text_screen({"MENUS", ""}, 0x17));
    const auto screen = p.add_screen(testing_support::numbered_screen(3));

    MenuSpec first = menu(1, 1);
    first.background = background;
    first.items = {{item(ItemAction::open_menu, "Second", 3), {}},
                   {item(ItemAction::view, "View", 4), screen},
                   {item(ItemAction::quit, "Quit", 5), {}}};
    first.items[0].record.screen.start = 2;
    MenuSpec second = menu(2, 1);
    second.background = background;
    second.record.fade_on_enter = 1;
    second.items = {{item(ItemAction::back, "Back", 3), {}},
                    {item(ItemAction::open_menu, "Missing", 4), {}},
                    {item(ItemAction::view, "View", 5), screen}};
    second.items[1].record.screen.start = 7;
    p.menus = {first, second};
    seed.keys = {enter, down, enter,      down,  enter,  escape, enter, home, enter,
                 up,    up,   export_txt, enter, escape, end,    right, left, enter};
    return seed;
}

// Ranges that reach past the end of the file: the text export of the second stops with a short
// read, leaving its file open as a stop does.
Seed past_the_end() {
    Seed seed{"past_the_end", {}, {}};
    PresentationBuilder& p = seed.presentation;
    MenuSpec main = menu(1, 1);
    main.items = {{item(ItemAction::view, "Beyond", 3), {}}, {item(ItemAction::view, "Across", 4), {}}};
    main.items[0].record.screen = {5000, 9000};
    main.items[1].record.screen = {1500, 5000};
    p.menus = {main};
    seed.keys = {down, export_txt};
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: loader_fuzz_seeds DIRECTORY [PRESENTATIONS]\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    if (argc == 3) std::filesystem::create_directories(argv[2]);
    for (const Seed& seed : {single_quit(), framed_view(), two_menus(), past_the_end()}) {
        const std::vector<std::uint8_t> presentation = seed.presentation.build().value();
        testing_support::write_file(directory / seed.name,
                                    testing_support::join_loader_fuzz_input(presentation, seed.keys));
        if (argc == 3) testing_support::write_file(std::filesystem::path(argv[2]) / seed.name, presentation);
    }
    return 0;
}
