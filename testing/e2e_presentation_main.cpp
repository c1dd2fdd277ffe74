// Writes the presentation that the player's end-to-end test plays, to the path given.
//
//   e2e_presentation PATH
//
// Intro "INTRO SCREEN" (white on bright red: it needs bright backgrounds), then menu 1, "MAIN
// MENU" on row 1, items at column 10 of rows 5-7: view a screen of lines "L1".."L60", open menu
// 2, quit. Menu 2, "SUB MENU", items at rows 5-6: view a framed screen of lines "F1".."F42",
// back. Exit screen "GOODBYE". Labels read "  name" and, selected, "> name".
//
// The frame: "FRAME" on row 1 from column 40, the title at column 3 of row 2, the subtitle at
// column 3 of row 3, the window on rows 4-24 (21 rows), "Bar:" on row 25 and a 20-segment bar
// from column 6 of row 25.

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "authoring/presentation_builder.h"
#include "authoring/record_encoder.h"

namespace {

using authoring::bounded;
using authoring::make_item;
using authoring::MenuSpec;
using authoring::PresentationBuilder;
using authoring::text_screen;
using player::ItemAction;

std::vector<std::string> numbered_lines(const std::string& prefix, int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(prefix + std::to_string(n));
    return lines;
}

// A full page with the title on row 1.
authoring::ScreenImage background(const std::string& title) {
    std::vector<std::string> lines(25);
    lines[0] = title;
    return text_screen(lines, 0x17);
}

player::ItemRecord item(ItemAction action, const std::string& name, int row) {
    return make_item(action, "|07  " + name, "|14> " + name, 10, static_cast<std::uint8_t>(row));
}

MenuSpec menu(int number, int parent, authoring::ScreenId screen) {
    MenuSpec result;
    result.record.menu_number = static_cast<std::uint8_t>(number);
    result.record.parent_menu = static_cast<std::uint8_t>(parent);
    result.background = screen;
    return result;
}

PresentationBuilder presentation() {
    PresentationBuilder builder;
    builder.header.bright_background = 1;
    builder.intro_screen = builder.add_screen(text_screen({"INTRO SCREEN"}, 0xCF));
    builder.exit_screen = builder.add_screen(text_screen({"GOODBYE"}, 0x07));

    std::vector<std::string> frame_lines(25);
    frame_lines[0] = std::string(39, ' ') + "FRAME";
    frame_lines[24] = "Bar:";
    builder.frame_screen = builder.add_screen(text_screen(frame_lines, 0x30));
    auto& frame = builder.header.frame;
    frame.first_text_row = 4;
    frame.title_column = 3;
    frame.title_row = 2;
    frame.subtitle_column = 3;
    frame.subtitle_row = 3;
    frame.bar_column = 6;
    frame.bar_row = 25;
    frame.bar_length = 20;
    frame.bar_filled = bounded<10>("|14#");
    frame.bar_empty = bounded<10>("|08-");

    const auto long_screen = builder.add_screen(text_screen(numbered_lines("L", 60), 0x1F));
    const auto framed_screen = builder.add_screen(text_screen(numbered_lines("F", 42), 0x70));

    MenuSpec main_menu = menu(1, 1, builder.add_screen(background("MAIN MENU")));
    main_menu.items = {{item(ItemAction::view, "Long screen", 5), long_screen},
                       {item(ItemAction::open_menu, "Sub menu", 6), {}},
                       {item(ItemAction::quit, "Quit", 7), {}}};
    main_menu.items[1].record.screen.start = 2;

    MenuSpec sub_menu = menu(2, 1, builder.add_screen(background("SUB MENU")));
    player::ItemRecord framed = item(ItemAction::view, "Framed screen", 5);
    framed.framed = 1;
    framed.title = bounded<40>("|14Framed Title");
    framed.subtitle = bounded<40>("|11The Subtitle");
    sub_menu.items = {{framed, framed_screen}, {item(ItemAction::back, "Back", 6), {}}};

    builder.menus = {main_menu, sub_menu};
    return builder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_presentation PATH\n");
        return 2;
    }
    const std::optional<std::vector<std::uint8_t>> built = presentation().build();
    if (!built) {
        std::fprintf(stderr, "e2e_presentation: the presentation does not fit in a file\n");
        return 1;
    }
    const std::vector<std::uint8_t>& bytes = *built;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "e2e_presentation: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
