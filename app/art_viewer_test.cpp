/*
 * Plays view_art and the ordinary player against a scripted front end: keys are queued first, the
 * program then runs to its end or throws when the script has no key left, and the recorded frames
 * and the machine's state are checked afterwards. Both tests share the presentation that
 * write_art_presentation writes.
 */
#include "app/art_viewer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "console/keyboard.h"
#include "player/driver.h"
#include "testing/presentation_fixture.h"

namespace app {
namespace {

using testing_support::PresentationFixture;
using testing_support::shown_lines;
namespace keys = console::keys;

// Forty lines "L<n>" as the intro screen, and the one menu a presentation needs.
void write_art_presentation(PresentationFixture& f) {
    authoring::PresentationBuilder builder;
    builder.intro_screen = builder.add_screen(testing_support::numbered_screen(40));
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.items.push_back({authoring::make_item(player::ItemAction::quit, "Quit", "Quit", 1, 1), {}});
    builder.menus.push_back(std::move(menu));
    f.write(builder.build().value(), "ART.ANS");
}

// The line numbers of a full page of 25: lines_from(15) is 15 to 39.
std::vector<int> lines_from(int first) {
    std::vector<int> lines(25);
    std::iota(lines.begin(), lines.end(), first);
    return lines;
}

TEST(ViewArt, TheArtScrollsAndOneEscEnterOrQEndsTheProgram) {
    for (const console::KeyStroke leave :
         {keys::escape, keys::enter, console::printable_key('q'), console::printable_key('Q')}) {
        PresentationFixture f;
        write_art_presentation(f);
        for (const auto& key : {keys::page_down, keys::up, console::printable_key('w'), leave}) f.t.front_end.type(key);
        view_art(f.t.machine, "ART.ANS");  // a key waited for past the last throws ScriptEnded
        std::vector<std::vector<int>> tops;
        for (const auto& frame : f.t.front_end.frames()) {
            const std::vector<int> shown = shown_lines(frame.display.text_page, 1, 25);
            // A frame whose top row is 0 shows no art line there and is passed over. Equal pages
            // in a row count once, so tops lists changes of page, however often a page was
            // presented.
            if (shown.front() != 0 && (tops.empty() || tops.back() != shown)) tops.push_back(shown);
        }
        // The first page, the last (lines 16 to 40), one line up; then the art is gone.
        EXPECT_EQ(tops, (std::vector<std::vector<int>>{lines_from(1), lines_from(16), lines_from(15)}));
        EXPECT_EQ(shown_lines(f.t.machine, 1, 25), std::vector<int>(25, 0));
        // The guard in view_art has put the scripted front end back.
        EXPECT_EQ(f.t.machine.front_end, &f.t.front_end);
        EXPECT_TRUE(console::cursor_visible(f.t.machine.display));  // given back
        EXPECT_FALSE(f.player.data_file.descriptor.is_open());
    }
}

TEST(ViewArt, QIsEscOnlyThere) {
    PresentationFixture f;
    write_art_presentation(f);
    f.bind("ART.ANS");
    f.t.front_end.type(console::printable_key('q'));
    // Without the wrapper q does not leave the viewer, which waits for another key; the script has
    // none, so the wait throws.
    EXPECT_THROW(player::run_player(f.t.machine, f.player), headless::ScriptEnded);
}

}  // namespace
}  // namespace app
