#include "window/display_choice.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(DisplayChoiceTest, TheTerminalUnlessAWindowIsAskedFor) {
    EXPECT_EQ(choose_display("").display, Display::terminal);
    EXPECT_EQ(choose_display("terminal").display, Display::terminal);
    EXPECT_EQ(choose_display("window").display, Display::window);
    EXPECT_TRUE(choose_display("window").problem.empty());
    const DisplayChoice unknown = choose_display("Window");
    EXPECT_EQ(unknown.display, Display::terminal);
    EXPECT_EQ(unknown.problem, "TEXTDECK_DISPLAY=Window is neither \"terminal\" nor \"window\"");
}

}  // namespace
}  // namespace window
