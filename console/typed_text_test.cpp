#include "console/typed_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace console {
namespace {

TEST(TypedTextTest, TextTypesItsCharactersOnTheirKeys) {
    const std::vector<KeyStroke> expected = {
        {'a', 30}, {'A', 30}, {'!', 2}, {' ', 57}, {'~', 41}, {0x82, 0},  // é in code page 437
        {0xB0, 0},                                                        // ░
    };
    EXPECT_EQ(text_keys("aA! ~\xC3\xA9\xE2\x96\x91"), expected);
    // Characters the code page lacks, control characters and broken UTF-8 are no keys.
    EXPECT_EQ(text_keys("\xE2\x82\xAC\x7F\x01\xC3"), std::vector<KeyStroke>{});
    EXPECT_EQ(text_keys("\xFFz"), (std::vector<KeyStroke>{{'z', 44}}));
}

}  // namespace
}  // namespace console
