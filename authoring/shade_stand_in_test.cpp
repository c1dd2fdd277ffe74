#include "authoring/shade_stand_in.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace authoring {
namespace {

TEST(ShadeStandIn, EveryBlockElementHasACodePage437FormOrOneStandIn) {
    for (char32_t code_point = 0x2580; code_point <= 0x259F; ++code_point) {
        SCOPED_TRACE(static_cast<unsigned>(code_point));
        EXPECT_NE(console::unicode_to_cp437(code_point).has_value(), shade_stand_in(code_point).has_value());
    }
    for (char32_t code_point = 0x2800; code_point <= 0x28FF; ++code_point) EXPECT_TRUE(shade_stand_in(code_point));
    EXPECT_FALSE(shade_stand_in(0x257F));  // lines are no blocks
    EXPECT_FALSE(shade_stand_in(0x25A1));  // nor is a hollow square
}

TEST(ShadeStandIn, KeepsTheSideOrTheCoverage) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'▁', U'▄'}, {U'▅', U'▄'}, {U'▆', U'█'}, {U'▉', U'█'}, {U'▋', U'▌'}, {U'▏', U'▌'}, {U'▔', U'▀'},
        {U'▕', U'▐'}, {U'▖', U'░'}, {U'▝', U'░'}, {U'▚', U'▒'}, {U'▞', U'▒'}, {U'▜', U'▓'}, {U'▟', U'▓'},
        {U'⠀', U' '}, {U'⠁', U'░'}, {U'⠃', U'░'}, {U'⠇', U'░'}, {U'⠏', U'▒'}, {U'⠿', U'▓'}, {U'⡿', U'▓'},
        {U'⣿', U'█'}, {U'▤', U'░'}, {U'▦', U'▒'}, {U'▩', U'▓'}, {U'▪', U'■'},
    };
    for (const auto& [block, nearest] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(block));
        EXPECT_EQ(shade_stand_in(block), console::unicode_to_cp437(nearest));
    }
}

}  // namespace
}  // namespace authoring
