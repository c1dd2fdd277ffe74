#include "authoring/sauce.h"

#include <gtest/gtest.h>

namespace authoring {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes file_with(const Bytes& content, const Sauce& sauce) {
    Bytes file = content;
    const Bytes suffix = sauce_suffix(sauce);
    file.insert(file.end(), suffix.begin(), suffix.end());
    return file;
}

TEST(Sauce, WhatIsWrittenIsReadBack) {
    Sauce written;
    written.data_type = Sauce::character_art;
    written.file_type = 1;
    written.width = 132;
    written.height = 50;
    written.ice_colours = true;
    written.title = "A title";
    written.author = "An artist";
    written.group = "A group";
    written.font_name = "IBM VGA";
    written.comments = {"one", "two"};
    const Bytes file = file_with({'A', 'R', 'T'}, written);
    ASSERT_EQ(file.size(), 3 + 1 + 5 + 2 * 64 + 128U);
    const auto read = read_sauce(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data_type, 1);
    EXPECT_EQ(read->file_type, 1);
    EXPECT_EQ(read->width, 132);
    EXPECT_EQ(read->height, 50);
    EXPECT_TRUE(read->ice_colours);
    EXPECT_EQ(read->title, "A title");
    EXPECT_EQ(read->author, "An artist");
    EXPECT_EQ(read->group, "A group");
    EXPECT_EQ(read->font_name, "IBM VGA");
    EXPECT_EQ(read->comments, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(read->data_size, 4U);  // the art and the end-of-file byte
    EXPECT_EQ(without_sauce(file, read).size(), 3U);
    EXPECT_TRUE(sauce_warnings(read).empty());
}

TEST(Sauce, BinaryTextKeepsHalfItsWidthInTheFileType) {
    Sauce written;
    written.data_type = Sauce::binary_text;
    written.width = 160;
    const Bytes file = file_with(Bytes(320, 'x'), written);
    EXPECT_EQ(file[file.size() - 128 + 95], 80);
    const auto read = read_sauce(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 160);
    // A binary file keeps a last byte of 1Ah that is its own when no record follows it.
    const Bytes plain = {'a', 0x1A};
    EXPECT_EQ(without_sauce(plain, read_sauce(plain)).size(), 2U);
}

TEST(Sauce, FontNamesThatMeanCodePage437) {
    const struct {
        const char* name;
        bool code_page_437;
    } cases[] = {
        {"IBM VGA", true},       {"IBM VGA50", true},    {"IBM EGA43", true},      {"IBM VGA 437", true},
        {"IBM VGA50 437", true}, {"IBM VGA 850", false}, {"Amiga Topaz 1", false}, {"", false},
    };
    for (const auto& c : cases) {
        Sauce sauce;
        sauce.font_name = c.name;
        EXPECT_EQ(names_code_page_437(sauce), c.code_page_437) << c.name;
    }
}

}  // namespace
}  // namespace authoring
