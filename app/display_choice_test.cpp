/*
 * Checks choose_display for each kind of value, with the window built in and without it, and the
 * notice made from a problem. The flag is passed in, so both kinds of build are covered whichever
 * one the tests are compiled for.
 */
#include "app/display_choice.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(DisplayChoiceTest, TheTerminalUnlessAWindowIsAskedFor) {
    EXPECT_EQ(choose_display("", true).display, Display::terminal);
    EXPECT_EQ(choose_display("terminal", true).display, Display::terminal);
    EXPECT_EQ(choose_display("window", true).display, Display::window);
    EXPECT_TRUE(choose_display("window", true).problem.empty());
    // A capital letter is enough to make the value unknown; it is not taken for "window".
    const DisplayChoice unknown = choose_display("Window", true);
    EXPECT_EQ(unknown.display, Display::terminal);
    EXPECT_EQ(unknown.problem, "TEXTDECK_DISPLAY=Window is neither \"terminal\" nor \"window\"");
}

TEST(DisplayChoiceTest, WithoutTheWindowBuiltInAWindowIsPlayedInTheTerminal) {
    EXPECT_EQ(terminal_instead_notice(choose_display("window", false).problem),
              "textdeck: the window is not built in: playing in the terminal.\n");
    struct Case {
        const char* value;
        const char* problem;
    };
    // The terminal is chosen in all four cases, so the problem is what tells them apart: empty for
    // the two values that ask for the terminal, and a different text for a window that is missing
    // than for an unknown word.
    for (const Case& c : {Case{"", ""}, Case{"terminal", ""}, Case{"window", "the window is not built in"},
                          Case{"Window", "TEXTDECK_DISPLAY=Window is neither \"terminal\" nor \"window\""}}) {
        const DisplayChoice choice = choose_display(c.value, false);
        EXPECT_EQ(choice.display, Display::terminal) << c.value;
        EXPECT_EQ(choice.problem, c.problem) << c.value;
    }
}

}  // namespace
}  // namespace app
