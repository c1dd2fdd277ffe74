#include "player/navigator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/record_encoder.h"
#include "console/keyboard.h"
#include "console/palette_fade.h"
#include "console/program_end.h"
#include "testing/presentation_fixture.h"

namespace player {
namespace {

using authoring::make_item;
using authoring::MenuSpec;
using authoring::PresentationBuilder;
using headless::ScriptEnded;
using testing_support::attribute_at;
using testing_support::PresentationFixture;
using testing_support::row_text;
using testing_support::text_at;
namespace keys = console::keys;

constexpr std::uint8_t selected_colour = 0x0E;  // "|14"

// Menu 1 (top): view A, open menu 2, quit, action 7.
// Menu 2 (parent 3): view B, back, open menu 0x0104 (low byte 4).
// Menu 3 (top, parent 3): one item, back.
// Menu 4 (parent 99, which does not exist): open 0, open 200.
// Menu 5 (parent 1): no items.
PresentationBuilder menus() {
    PresentationBuilder builder;
    const auto screen_a = builder.add_screen(authoring::text_screen({"SCREEN A"}, 0x1F));
    const auto screen_b = builder.add_screen(authoring::text_screen({"SCREEN B"}, 0x1F));
    const auto item = [](ItemAction action, const std::string& name, int row) {
        return make_item(action, "|07" + name, "|14" + name, 10, static_cast<std::uint8_t>(row));
    };
    const auto menu = [&](int number, int parent, const std::string& title) {
        MenuSpec entry;
        entry.record.menu_number = static_cast<std::uint8_t>(number);
        entry.record.parent_menu = static_cast<std::uint8_t>(parent);
        entry.background = builder.add_screen(authoring::text_screen({title}, 0x17));
        return entry;
    };
    MenuSpec one = menu(1, 1, "MENU ONE");
    one.items = {{item(ItemAction::view, "view a", 5), screen_a},
                 {item(ItemAction::open_menu, "open two", 6), {}},
                 {item(ItemAction::quit, "quit", 7), {}},
                 {item(static_cast<ItemAction>(7), "seven", 8), {}}};
    one.items[1].record.screen.start = 2;
    MenuSpec two = menu(2, 3, "MENU TWO");
    two.items = {{item(ItemAction::view, "view b", 5), screen_b},
                 {item(ItemAction::back, "back", 6), {}},
                 {item(ItemAction::open_menu, "open four", 7), {}}};
    two.items[2].record.screen.start = 0x0104;
    MenuSpec three = menu(3, 3, "MENU THREE");
    three.items = {{item(ItemAction::back, "back", 5), {}}};
    MenuSpec four = menu(4, 99, "MENU FOUR");
    four.items = {{item(ItemAction::open_menu, "open zero", 5), {}}, {item(ItemAction::open_menu, "open 200", 6), {}}};
    four.items[1].record.screen.start = 200;
    MenuSpec five = menu(5, 1, "MENU FIVE");
    builder.menus = {one, two, three, four, five};
    return builder;
}

struct NavigatorTest : ::testing::Test {
    PresentationFixture f;
    PresentationBuilder builder = menus();

    void start(std::uint8_t menu = 1) {
        f.load(builder);
        f.player.current_menu = menu;
    }
    void press(std::initializer_list<console::KeyStroke> keys_pressed) {
        for (const auto& key : keys_pressed) f.t.front_end.type(key);
    }
    // Runs the navigator until it waits for a key that the script does not hold.
    void run_until_idle() { EXPECT_THROW(run_menu(f.t.machine, f.player), headless::ScriptEnded); }
    // The row of the label drawn in the selected colour, 0 for none.
    int selected_row() const {
        for (int row = 1; row <= 25; ++row) {
            if (attribute_at(f.t.machine, 10, row) == selected_colour) return row;
        }
        return 0;
    }
    std::string title() const { return row_text(f.t.machine, 1); }
};

TEST_F(NavigatorTest, KeysMoveTheSelectionAndChangeMenus) {
    struct Case {
        std::vector<console::KeyStroke> keys;
        bool wrap;
        const char* title;
        int selected_row;
    };
    const Case cases[] = {
        {{}, false, "MENU ONE", 5},
        {{keys::down}, false, "MENU ONE", 6},
        {{keys::right, keys::right, keys::right, keys::right}, false, "MENU ONE", 8},
        {{keys::up}, false, "MENU ONE", 5},
        {{keys::up}, true, "MENU ONE", 8},
        {{keys::end, keys::down}, true, "MENU ONE", 5},
        {{keys::end, keys::left}, false, "MENU ONE", 7},
        {{keys::end, keys::home}, false, "MENU ONE", 5},
        {{keys::down, keys::page_down, keys::f1, {'x', 45}}, false, "MENU ONE", 6},
        // open_menu, then Esc to the opened menu's own parent, not to the opener.
        {{keys::down, keys::enter}, false, "MENU TWO", 5},
        {{keys::down, keys::enter, keys::escape}, false, "MENU THREE", 5},
        // back in a top menu draws it again with item 1 selected.
        {{keys::down, keys::enter, keys::escape, keys::enter}, false, "MENU THREE", 5},
        {{keys::down, keys::enter, keys::down, keys::enter}, false, "MENU THREE", 5},
        // open_menu takes the low byte of the range's start.
        {{keys::down, keys::enter, keys::end, keys::enter}, false, "MENU FOUR", 5},
        // Menus that do not exist are never entered.
        {{keys::down, keys::enter, keys::end, keys::enter, keys::enter}, false, "MENU FOUR", 5},
        {{keys::down, keys::enter, keys::end, keys::enter, keys::down, keys::enter}, false, "MENU FOUR", 6},
    };
    for (const Case& c : cases) {
        PresentationFixture g;
        PresentationBuilder b = builder;
        b.header.menu_wrap = c.wrap;
        g.load(b);
        for (const auto& key : c.keys) g.t.front_end.type(key);
        EXPECT_THROW(run_menu(g.t.machine, g.player), headless::ScriptEnded);
        EXPECT_EQ(row_text(g.t.machine, 1), c.title) << c.keys.size();
        int row = 0;
        for (int r = 1; r <= 25; ++r) row = attribute_at(g.t.machine, 10, r) == selected_colour ? r : row;
        EXPECT_EQ(row, c.selected_row) << c.title << " after " << c.keys.size() << " keys";
    }
}

TEST_F(NavigatorTest, LabelsAreDrawnNormalFirstThenTheSelectedOneOverIt) {
    builder.menus[0].items[0].record.normal_label = authoring::bounded<40>("|07a much longer label");
    start();
    run_until_idle();
    EXPECT_EQ(text_at(f.t.machine, 10, 5, 22), "view a longer label   ");
    EXPECT_EQ(attribute_at(f.t.machine, 10, 5), selected_colour);
    EXPECT_EQ(attribute_at(f.t.machine, 20, 5), 0x07);
    EXPECT_EQ(text_at(f.t.machine, 10, 6, 8), "open two");
    EXPECT_EQ(attribute_at(f.t.machine, 10, 6), 0x07);
    EXPECT_EQ(text_at(f.t.machine, 1, 1, 8), "MENU ONE");
    EXPECT_EQ(attribute_at(f.t.machine, 1, 1), 0x17);
}

TEST_F(NavigatorTest, AKeyThatChangesNothingDrawsNothing) {
    for (const auto& keys_pressed : std::vector<std::vector<console::KeyStroke>>{
             {keys::up}, {keys::left}, {keys::home}, {keys::page_up}, {keys::f1}, {{'x', 45}}, {{0, 0}}}) {
        PresentationFixture g;
        g.load(builder);
        EXPECT_THROW(run_menu(g.t.machine, g.player), headless::ScriptEnded);
        const auto writes = g.t.front_end.page_writes();
        for (const auto& key : keys_pressed) g.t.front_end.type(key);
        EXPECT_THROW(run_menu(g.t.machine, g.player), headless::ScriptEnded);
        // The second run draws its start again; the keys add nothing to it.
        EXPECT_EQ(g.t.front_end.page_writes(), writes * 2);
    }
}

TEST_F(NavigatorTest, OneItemMenuWithWrapRewritesTheLabelsAndKeepsItemOne) {
    builder.header.menu_wrap = 1;
    start(3);
    run_until_idle();
    const auto writes = f.t.front_end.page_writes();
    press({keys::up, keys::down});
    run_until_idle();
    EXPECT_GT(f.t.front_end.page_writes(), writes * 2);
    EXPECT_EQ(selected_row(), 5);
}

TEST_F(NavigatorTest, EscInATopMenuReturnsAndQuitReturns) {
    start(3);
    press({keys::escape});
    run_menu(f.t.machine, f.player);
    EXPECT_EQ(f.player.current_menu, 3);

    PresentationFixture g;
    g.load(builder);
    g.t.front_end.type(keys::end);
    g.t.front_end.type(keys::up);
    g.t.front_end.type(keys::enter);
    run_menu(g.t.machine, g.player);
    EXPECT_FALSE(g.player.faded_out);
}

TEST_F(NavigatorTest, EscTowardAMenuThatDoesNotExistEndsTheLoop) {
    start(4);
    press({keys::escape});
    run_menu(f.t.machine, f.player);
    EXPECT_EQ(f.player.current_menu, 4);
}

TEST_F(NavigatorTest, AMenuWithoutItemsShowsItsBackgroundAndObeysEsc) {
    start(5);
    press({keys::down, keys::enter, {'b', 48}, keys::end});
    run_until_idle();
    EXPECT_EQ(title(), "MENU FIVE");
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(row_text(f.t.machine, row), "");
    press({keys::escape});
    run_until_idle();
    EXPECT_EQ(title(), "MENU ONE");
    EXPECT_FALSE(std::filesystem::exists("DECK1.bin"));
}

TEST_F(NavigatorTest, NoMenusShowABlankScreenThatEscLeaves) {
    builder.menus.clear();
    start();
    press({keys::enter, keys::down});
    run_until_idle();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(f.t.machine, row), "");
    press({keys::escape});
    run_menu(f.t.machine, f.player);
}

TEST_F(NavigatorTest, ViewKeepsTheSelectionAndRepaintsTheMenu) {
    start(2);
    press({keys::enter, keys::escape});
    run_until_idle();
    EXPECT_EQ(title(), "MENU TWO");
    EXPECT_EQ(selected_row(), 5);
    bool viewed = false;
    for (const auto& frame : f.t.front_end.frames())
        viewed = viewed || frame.display.text_page[2] == 'C';  // "SCREEN B"
    EXPECT_TRUE(viewed);
}

TEST_F(NavigatorTest, ExportKeysActOnlyOnViewItemsAndDrawNothing) {
    start();
    run_until_idle();
    const auto start_writes = f.t.front_end.page_writes();

    PresentationFixture g;
    g.load(builder);
    g.t.front_end.type({'B', 48});
    g.t.front_end.type({'t', 20});
    EXPECT_THROW(run_menu(g.t.machine, g.player), headless::ScriptEnded);
    EXPECT_EQ(g.t.front_end.page_writes(), start_writes);
    EXPECT_EQ(std::filesystem::file_size("DECK1.bin"), 160U);
    EXPECT_EQ(std::filesystem::file_size("DECK2.txt"), 82U);

    PresentationFixture h;
    h.load(builder);
    h.t.front_end.type(keys::down);
    h.t.front_end.type({'b', 48});
    h.t.front_end.type({'T', 20});
    EXPECT_THROW(run_menu(h.t.machine, h.player), headless::ScriptEnded);
    EXPECT_EQ(h.player.export_counter, 1);
    EXPECT_FALSE(std::filesystem::exists("DECK1.bin"));
}

TEST_F(NavigatorTest, FadeOnEnterComesFirstWhateverTheAction) {
    builder.menus[0].record.fade_on_enter = 1;
    builder.header.fade_delay = 1;
    // quit: returns dark.
    start();
    press({keys::down, keys::down, keys::enter});
    run_menu(f.t.machine, f.player);
    EXPECT_TRUE(f.player.faded_out);
    EXPECT_EQ(f.t.machine.display.dac, console::Palette{});

    // An action above 3: dark until the next background draw or view.
    PresentationFixture g;
    g.load(builder);
    g.t.front_end.type(keys::end);
    g.t.front_end.type(keys::enter);
    EXPECT_THROW(run_menu(g.t.machine, g.player), headless::ScriptEnded);
    EXPECT_TRUE(g.player.faded_out);
    EXPECT_EQ(g.t.machine.display.dac, console::Palette{});

    // view: the viewer fades in on its first draw; open_menu: the new background fades in.
    for (const auto& keys_pressed :
         std::vector<std::vector<console::KeyStroke>>{{keys::enter}, {keys::down, keys::enter}}) {
        PresentationFixture h;
        h.load(builder);
        for (const auto& key : keys_pressed) h.t.front_end.type(key);
        EXPECT_THROW(run_menu(h.t.machine, h.player), headless::ScriptEnded);
        EXPECT_FALSE(h.player.faded_out);
        EXPECT_EQ(h.t.machine.display.dac, h.player.saved_palette);
    }
}

TEST_F(NavigatorTest, TheBackgroundFadesInBeforeTheLabelsAreWritten) {
    start();
    console::set_palette_level(f.t.machine, f.player.saved_palette, 0);
    f.player.faded_out = true;
    run_until_idle();
    for (const auto& frame : f.t.front_end.frames()) {
        if (frame.display.dac != f.player.saved_palette) {
            EXPECT_NE(frame.display.text_page[(5 - 1) * 160 + 18], 'v') << "labels appear only after the fade";
        }
    }
    EXPECT_EQ(selected_row(), 5);
}

TEST_F(NavigatorTest, BackgroundRanges) {
    // An empty background leaves the cleared page under the labels; a short one paints its cells.
    builder.menus[0].background.reset();
    builder.menus[0].record.background = {100, 100};
    start();
    run_until_idle();
    EXPECT_EQ(title(), "");
    EXPECT_EQ(text_at(f.t.machine, 10, 5, 6), "view a");

    PresentationFixture g;
    PresentationBuilder b = menus();
    b.menus[0].background = b.add_screen(authoring::ScreenImage{'H', 0x4F, 'i', 0x4F});
    g.load(b);
    EXPECT_THROW(run_menu(g.t.machine, g.player), headless::ScriptEnded);
    EXPECT_EQ(text_at(g.t.machine, 1, 1, 3), "Hi ");
    EXPECT_EQ(attribute_at(g.t.machine, 3, 1), 0x07);

    // Longer than a page: only the first page is copied, nothing outside the text page.
    PresentationFixture h;
    PresentationBuilder c = menus();
    c.menus[0].background = c.add_screen(testing_support::numbered_screen(40));
    h.load(c);
    EXPECT_THROW(run_menu(h.t.machine, h.player), headless::ScriptEnded);
    EXPECT_EQ(testing_support::shown_lines(h.t.machine, 25, 25)[0], 25);

    // Past the end of the file: the numbered error line for 100.
    PresentationFixture k;
    PresentationBuilder d = menus();
    d.menus[0].background.reset();
    d.menus[0].record.background = {static_cast<std::int32_t>(d.build().value().size()) - 10, 900000};
    k.load(d);
    try {
        run_menu(k.t.machine, k.player);
        FAIL() << "a short read must stop the program";
    } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.status, 100);
    }
}

}  // namespace
}  // namespace player
