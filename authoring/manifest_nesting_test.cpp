#include "authoring/manifest_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace authoring {
namespace {

// With a limit of 3, each text either stays within it or first passes it on the line given.
TEST(ManifestNestingTest, CountsKeysHeadersAndBracketsButNothingInStringsOrComments) {
    struct Case {
        const char* text;
        std::optional<std::size_t> line;
    };
    const Case cases[] = {
        {"a.b.c.d = 1\n", std::nullopt},
        {"a.b.c.d.e = 1\n", 1},
        {"a . b . c . d . e = 1\n", 1},
        {"\"a\".'b'.\"c\".d.e = 1\n", 1},
        {"[a.b.c]\n", std::nullopt},
        {"\n[a.b.c.d]\n", 2},  // as deep as a.b.c.d = {}
        {"[[a.b]]\nx = 1\n", std::nullopt},
        {"[a.b]\nc.d = 1\n", std::nullopt},
        {"[a.b]\nc.d.e = 1\n", 2},  // the keys below a header go into its table
        {"[a.b.c]\n[d]\ne.f = 1\n", std::nullopt},
        {"x = [[[1]]]\n", std::nullopt},
        {"x = [[[[1]]]]\n", 1},
        {"x = { y = { z = { w = 1 } } }\n", std::nullopt},
        {"x = { y = { z = { w = { v = 1 } } } }\n", 1},
        {"x.y = { z.w.v = 1 }\n", 1},
        {"x = [1.5, 2.5, 3.5, 4.5]\n", std::nullopt},  // each element apart
        {"x = [\n[1],\n[2]\n]\n", std::nullopt},       // an array's lines are no headers
        {"x = 1 # a.b.c.d.e [[[[ {{{{\n", std::nullopt},
        {"x = \"a.b.c.d.e [[[[ \\\" {{{{\"\n", std::nullopt},
        {"x = 'a.b.c.d.e [[[[ \\'\ny.z.w.v.u = 1\n", 2},  // a literal string ends at its quote
        {"x = \"\"\"\na.b.c.d.e\n\\\"\"\" [[[[\n\"\"\"\n", std::nullopt},
        {"x = [\"\"\"a\"\"\"\", [[[1]]]]\n", 1},  // the fourth quote is the string's own
        {"x = '''\n''a.b.c.d.e\n'''''\ny.z.w.v.u = 1\n", 4},
        {"x = \"\\\n[[[[[\n", 2},  // an unterminated string ends at its line
        {"]]]] }}}}\na.b.c.d.e = 1\n", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(line_nested_too_deep(c.text, 3), c.line) << c.text;
}

}  // namespace
}  // namespace authoring
