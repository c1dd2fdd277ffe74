#include "player/driver.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "testing/presentation_fixture.h"

namespace player {
namespace {

using authoring::make_item;
using authoring::PresentationBuilder;
using headless::ScriptEnded;
using testing_support::PresentationFixture;
using testing_support::row_text;
namespace keys = console::keys;

// One top menu: quit. Intro and exit screens are added by the tests that want them.
PresentationBuilder one_menu() {
    PresentationBuilder builder;
    builder.header.fade_delay = 1;
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.background = builder.add_screen(authoring::text_screen({"MENU"}, 0x1E));
    menu.items.push_back({make_item(ItemAction::quit, "quit", "QUIT", 1, 3), {}});
    builder.menus.push_back(menu);
    return builder;
}

struct DriverTest : ::testing::Test {
    PresentationFixture f;
    PresentationBuilder builder = one_menu();

    void run(std::initializer_list<console::KeyStroke> keys_pressed) {
        f.write(builder.build().value());
        f.bind();
        for (const auto& key : keys_pressed) f.t.front_end.type(key);
        run_player(f.t.machine, f.player);
    }
    bool blank() const {
        for (int row = 1; row <= 25; ++row) {
            if (!row_text(f.t.machine, row).empty()) return false;
        }
        return true;
    }
};

TEST_F(DriverTest, WithoutIntroAndExitTheMenuComesFirstAndTheScreenIsLeftBlank) {
    run({keys::escape});
    ASSERT_FALSE(f.t.front_end.frames().empty());
    EXPECT_EQ(f.t.front_end.frames().front().display.text_page[0], 'M');
    EXPECT_TRUE(blank());
    EXPECT_EQ(f.t.machine.display.cursor_column, 1);
    EXPECT_EQ(f.t.machine.display.cursor_row, 1);
    EXPECT_FALSE(f.player.data_file.descriptor.is_open());
    EXPECT_EQ(find_menu(f.player, 1), nullptr);  // released
}

TEST_F(DriverTest, CursorAndBlinkAreChangedOnlyWhereTheHeaderAsks) {
    struct Case {
        std::uint8_t keep_cursor, bright_background;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        PresentationFixture g;
        PresentationBuilder b = one_menu();
        b.header.keep_cursor = c.keep_cursor;
        b.header.bright_background = c.bright_background;
        g.write(b.build().value());
        g.bind();
        g.t.front_end.type(keys::escape);
        run_player(g.t.machine, g.player);
        bool cursor_changed = false;
        bool bright_seen = false;
        for (const auto& frame : g.t.front_end.frames()) {
            cursor_changed = cursor_changed || frame.display.cursor_start != 0x06 || frame.display.cursor_end != 0x07;
            bright_seen = bright_seen || frame.display.bright_background;
        }
        EXPECT_EQ(cursor_changed, c.keep_cursor == 0);
        EXPECT_EQ(bright_seen, c.bright_background != 0);
        EXPECT_FALSE(g.t.machine.display.bright_background);
        if (c.keep_cursor == 0) {
            EXPECT_EQ(g.t.machine.display.cursor_start, 0x05);  // the fixed shape, not the one found at start
            EXPECT_EQ(g.t.machine.display.cursor_end, 0x06);
        }
    }
}

TEST_F(DriverTest, IntroAndExitScreensAreShownWhenTheirRangesAreNotEmpty) {
    const auto intro = builder.add_screen(authoring::text_screen({"INTRO"}, 0x1F));
    const auto exit = builder.add_screen(authoring::text_screen({"GOODBYE"}, 0x1F));
    builder.intro_screen = intro;
    builder.exit_screen = exit;
    run({keys::enter, keys::escape, keys::enter});
    std::vector<std::string> titles;
    for (const auto& frame : f.t.front_end.frames()) {
        const std::string title(reinterpret_cast<const char*>(frame.display.text_page.data()), 1);
        if (titles.empty() || titles.back() != title) titles.push_back(title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"I", "M", "G"}));
    EXPECT_TRUE(blank());
}

TEST_F(DriverTest, ARangeDifferingOnlyInItsUpperBitsIsNotEmpty) {
    const auto intro = builder.add_screen(testing_support::numbered_screen(25));
    const auto range = builder.range_of(intro).value();
    builder.header.intro_item.screen = {range.start, range.start + 0x10000};
    run({keys::escape, keys::escape});
    bool intro_shown = false;
    for (const auto& frame : f.t.front_end.frames()) intro_shown = intro_shown || frame.display.text_page[0] == 'L';
    EXPECT_TRUE(intro_shown);
}

TEST_F(DriverTest, AnIntroFadingOutLeavesTheMenuToFadeIn) {
    builder.intro_screen = builder.add_screen(authoring::text_screen({"INTRO"}, 0x1F));
    builder.header.intro_item.fade_after = 1;
    f.write(builder.build().value());
    f.bind();
    f.t.front_end.type(keys::enter);
    EXPECT_THROW(run_player(f.t.machine, f.player), headless::ScriptEnded);
    EXPECT_FALSE(f.player.faded_out);
    EXPECT_EQ(row_text(f.t.machine, 1), "MENU");
    // The menu's background was first shown on a black palette.
    bool dark_menu = false;
    for (const auto& frame : f.t.front_end.frames()) {
        dark_menu = dark_menu || (frame.display.text_page[0] == 'M' && frame.display.dac == console::Palette{});
    }
    EXPECT_TRUE(dark_menu);
}

TEST_F(DriverTest, QuittingThroughAFadeOnEnterMenuFadesBackInOnTheBlankScreen) {
    builder.menus[0].record.fade_on_enter = 1;
    run({keys::enter});
    EXPECT_FALSE(f.player.faded_out);
    EXPECT_EQ(f.t.machine.display.dac, f.player.saved_palette);
    EXPECT_TRUE(blank());
}

TEST_F(DriverTest, AnErrorStopSkipsTheShutDown) {
    builder.menus[0].items[0].record = make_item(ItemAction::view, "view", "VIEW", 1, 3);
    builder.menus[0].items[0].record.screen = {900000, 904000};
    builder.header.bright_background = 1;
    f.write(builder.build().value());
    f.bind();
    f.t.front_end.type(keys::enter);
    try {
        run_player(f.t.machine, f.player);
        FAIL() << "a failed read must stop the program";
    } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.status, 100);
    }
    EXPECT_FALSE(console::cursor_visible(f.t.machine.display));
    EXPECT_TRUE(f.t.machine.display.bright_background);
    EXPECT_EQ(row_text(f.t.machine, 1), "(100) - Disk read error!");
}

}  // namespace
}  // namespace player
