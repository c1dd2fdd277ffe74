#include "tools/web_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/base64.h"

namespace tools {
namespace {

// The name as a JavaScript string in ASCII: quotes, backslashes, angle brackets, control and
// non-ASCII characters as \u escapes (a pair of them past U+FFFF), bytes that are not UTF-8 as
// U+FFFD.
TEST(WebPlayerTest, PresentationScriptSuppliesTheBytesUnderTheName) {
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF};
    const struct {
        std::string_view name;
        const char* literal;
    } cases[] = {
        {"KALTO.DAT", "\"KALTO.DAT\""},
        {"a\"b\\c</script>", "\"a\\u0022b\\u005Cc\\u003C/script\\u003E\""},
        {"caf\xC3\xA9\t.dat", "\"caf\\u00E9\\u0009.dat\""},
        {"\xF0\x9F\x98\x80\xFF", "\"\\uD83D\\uDE00\\uFFFD\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presentation_script(c.name, bytes),
                  "textdeck.supply(" + std::string(c.literal) + ", \"" + base64(bytes) + "\");\n")
            << c.literal;
    }
}

}  // namespace
}  // namespace tools
