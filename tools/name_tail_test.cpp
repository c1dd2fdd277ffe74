/*
 * Runs presentation_name over a table of names that fit, extensions on both sides of the 10-byte
 * limit and cuts that would land inside a UTF-8 character.
 */
#include "tools/name_tail.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(PresentationName, ShortensOnlyWhatIsLongerThan20KeepingAnExtensionOfUpTo10) {
    // In the row of four cafés, .DAT leaves 16 bytes for the stem, but the byte at index 16 is the
    // second half of an é, so the cut moves back to 15 and the result has 19 bytes.
    const struct {
        const char* file_name;
        const char* name;
    } cases[] = {
        {"KALTO.DAT", "KALTO.DAT"},
        {"12345678901234567890", "12345678901234567890"},
        {"a-rather-long-presentation-name.DAT", "a-rather-long-pr.DAT"},
        {"a-rather-long-presentation.deck", "a-rather-long-p.deck"},
        {"one.two.three.four.five.six", "one.two.three.fo.six"},
        {"a-rather-long-presentation-name", "a-rather-long-presen"},  // no extension
        {"deck.a-very-long-extension", "deck.a-very-long-ext"},       // 22 with the dot: not kept
        {"presentation-with.ten-chars", "presentati.ten-chars"},      // 10 with the dot: kept
        {".a-hidden-presentation-file", ".a-hidden-presentati"},      // a leading dot is no extension
        {"caf\xC3\xA9-caf\xC3\xA9-caf\xC3\xA9-caf\xC3\xA9.DAT", "caf\xC3\xA9-caf\xC3\xA9-caf.DAT"},
        {"\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94",
         "\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94\xE2\x95\x94"},  // 18: no half box
    };
    for (const auto& c : cases) {
        const PresentationName name = presentation_name(c.file_name);
        EXPECT_EQ(name.name, c.name) << c.file_name;
        // The flag must be set exactly when the name changed, so a name of just 20 bytes comes
        // back with it false.
        EXPECT_EQ(name.shortened, name.name != c.file_name) << c.file_name;
        EXPECT_LE(name.name.size(), 20U) << c.file_name;
    }
}

}  // namespace
}  // namespace tools
