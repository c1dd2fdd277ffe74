#include "authoring/line_stand_in.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace authoring {
namespace {

TEST(LineStandIn, EveryBoxDrawingLineHasACodePage437FormOrOneStandIn) {
    for (char32_t code_point = 0x2500; code_point <= 0x257F; ++code_point) {
        SCOPED_TRACE(static_cast<unsigned>(code_point));
        EXPECT_NE(console::unicode_to_cp437(code_point).has_value(), line_stand_in(code_point).has_value());
    }
    EXPECT_FALSE(line_stand_in(0x2580));  // block elements are no lines
    EXPECT_FALSE(line_stand_in(0x24FF));
}

TEST(LineStandIn, KeepsTheArms) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'━', U'─'}, {U'┃', U'│'}, {U'┅', U'─'}, {U'┇', U'│'},  {U'┍', U'┌'}, {U'┓', U'┐'}, {U'┗', U'└'}, {U'┚', U'┘'},
        {U'┣', U'├'}, {U'┫', U'┤'}, {U'┳', U'┬'}, {U'┻', U'┴'},  {U'╋', U'┼'}, {U'╍', U'─'}, {U'╏', U'│'}, {U'╭', U'┌'},
        {U'╮', U'┐'}, {U'╯', U'┘'}, {U'╰', U'└'}, {U'╲', U'\\'}, {U'╸', U'─'}, {U'╻', U'│'},
    };
    for (const auto& [line, nearest] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(line));
        EXPECT_EQ(line_stand_in(line), console::unicode_to_cp437(nearest));
    }
}

}  // namespace
}  // namespace authoring
