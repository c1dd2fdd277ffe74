#include "tools/text_wrap.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(TextWrap, LinesFillUpToTheWidthAndNoFurther) {
    const std::string word9 = "abcdefghi";  // with its space, 8 of them take 80 columns
    std::string paragraph;
    for (int n = 0; n < 9; ++n) paragraph += word9 + " ";
    const std::string line8 = word9 + " " + word9 + " " + word9 + " " + word9 + " " + word9 + " " + word9 + " " +
                              word9 + " " + word9;  // 79 columns
    struct Case {
        std::string text;
        std::size_t indent;
        std::string expected;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"  \n ", 4, ""},
        {"one  two\nthree", 2, "  one two three\n"},
        {paragraph, 0, line8 + "\n" + word9 + "\n"},
        {paragraph, 1, " " + word9 + " " + line8.substr(20) + "\n " + word9 + " " + word9 + "\n"},
        {"first\n\nsecond\n\n\n\nthird", 0, "first\n\nsecond\n\nthird\n"},
        {std::string(90, 'x') + " y", 2, "  " + std::string(90, 'x') + "\n  y\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_paragraphs(c.text, c.indent), c.expected) << c.text;
}

TEST(TextWrap, WordsStayWholeAndContinuedLinesTakeTheirOwnIndent) {
    const std::vector<std::string> words = {"usage:",       "textdeck-make",   "snapshot",        "FILE",
                                            "-o PNG",       "[--item NUMBER]", "[--menu NUMBER]", "[--page NUMBER]",
                                            "[--font FILE]"};
    EXPECT_EQ(wrap_words(words, 0, 8),
              "usage: textdeck-make snapshot FILE -o PNG [--item NUMBER] [--menu NUMBER]\n"
              "        [--page NUMBER] [--font FILE]\n");
}

TEST(TextWrap, ColumnsCountCharactersNotBytes) {
    EXPECT_EQ(columns_of(""), 0U);
    EXPECT_EQ(columns_of("abc"), 3U);
    EXPECT_EQ(columns_of("\xE2\x95\x94\xE2\x95\x90x"), 3U);  // "╔═x"
}

}  // namespace
}  // namespace tools
