#include "authoring/text_import.h"

#include <gtest/gtest.h>

namespace authoring {
namespace {

std::vector<std::string> located(const TextNotes& notes) {
    std::vector<std::string> lines;
    for (const TextNote& note : notes.first) lines.push_back(note.located());
    return lines;
}

struct TextCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> lines;  // in code page 437, before padding
    std::vector<std::string> problems = {};
    std::vector<std::string> warnings = {};
};

const std::vector<TextCase> text_cases = {
    {"ASCII", "Hello, world", {"Hello, world"}},
    {"nothing", "", {}},
    {"LF ends lines", "a\nb", {"a", "b"}},
    {"CR LF ends lines and a final line end adds none", "a\r\nb\r\n", {"a", "b"}},
    {"empty lines", "\na\n\n", {"", "a", ""}},
    {"box drawing", "╔═╗\n║ ║", {"\xC9\xCD\xBB", "\xBA \xBA"}},
    {"accents and glyphs of control codes", "café ☺ ß", {"caf\x82 \x01 \xE1"}},
    {"no-break space",
     "a\u00A0b",
     {"a\xFF"
      "b"}},
    {"a byte order mark is skipped", "\xEF\xBB\xBFhi", {"hi"}},
    {"tabs go to multiples of 8", "\tx\n1234567\ty\n12345678\tz", {"        x", "1234567 y", "12345678        z"}},
    {"a long line is cut",
     std::string_view("0123456789012345678901234567890123456789"
                      "0123456789012345678901234567890123456789xyz"),
     {"0123456789012345678901234567890123456789"
      "0123456789012345678901234567890123456789"},
     {},
     {"line 1: the line is 83 columns wide; it is cut at column 80"}},
    {"blanks past column 80 lose nothing", "\t\t\t\t\t\t\t\t\t\t  \t", {""}},
    {"a character without a code page 437 form",
     "ok\nab😀c\n€",
     {"ok", "ab?c", "?"},
     {"line 2, column 3: \"😀\" (U+1F600) has no code page 437 form",
      "line 3, column 1: \"€\" (U+20AC) has no code page 437 form"}},
    {"bytes that are not UTF-8",
     "a\xE9"
     "b\n\xE2\x95 \xC0\xAF \xED\xA0\x80\n\xC3\xA9\x80\x80",
     {"a?b", "? ? ?", "\x82?"},
     {"line 1, column 2: not UTF-8 (E9h)", "line 2, column 1: not UTF-8 (E2h 95h)",
      "line 2, column 3: not UTF-8 (C0h AFh)", "line 2, column 5: not UTF-8 (EDh A0h 80h)",
      "line 3, column 2: not UTF-8 (80h 80h)"}},
    {"a lone CR and other control characters",
     "a\rb\x07",
     {"a?b?"},
     {"line 1, column 2: U+000D has no code page 437 form", "line 1, column 4: U+0007 has no code page 437 form"}},
};

TEST(TextImport, ImportsEachCase) {
    for (const TextCase& test : text_cases) {
        SCOPED_TRACE(test.name);
        const TextImport imported = import_text(test.text, 0x1E);
        EXPECT_EQ(imported.image, text_screen(test.lines, 0x1E));
        EXPECT_EQ(located(imported.problems), test.problems);
        EXPECT_EQ(imported.problems.count, test.problems.size());
        EXPECT_EQ(located(imported.cut_lines), test.warnings);
    }
}

TEST(TextImport, StopsAtTheLongestScreen) {
    const std::string longest(65535, '\n');
    const TextImport fits = import_text(longest, 0x07);
    EXPECT_EQ(fits.problems.count, 0U);
    EXPECT_EQ(fits.image.size(), 65535U * 160);
    const TextImport longer = import_text(longest + "x", 0x07);
    EXPECT_EQ(located(longer.problems),
              std::vector<std::string>{"line 65536: the text runs past line 65535, the most lines a screen holds"});
    EXPECT_EQ(longer.image.size(), 65535U * 160);
}

// A text of nothing but mistakes: the first 20 are named, the rest counted.
TEST(TextImport, NamesTheFirstMistakesAndCountsTheRest) {
    std::string euros;
    for (int character = 0; character < 25; ++character) euros += "€";
    const TextImport imported = import_text(euros + "\n" + std::string(90, 'x'), 0x07);
    ASSERT_EQ(imported.problems.first.size(), 20U);
    EXPECT_EQ(imported.problems.first[19].located(), "line 1, column 20: \"€\" (U+20AC) has no code page 437 form");
    EXPECT_EQ(imported.problems.count, 25U);
    EXPECT_EQ(located(imported.cut_lines),
              std::vector<std::string>{"line 2: the line is 90 columns wide; it is cut at column 80"});

    std::string wide;
    for (int line = 0; line < 22; ++line) wide += std::string(81, 'w') + "\n";
    const TextImport cut = import_text(wide, 0x07);
    ASSERT_EQ(cut.cut_lines.first.size(), 20U);
    EXPECT_EQ(cut.cut_lines.count, 22U);
}

TEST(TextImport, StringsToCodePage437) {
    std::string problem;
    EXPECT_EQ(utf8_to_cp437("Grüße ═╬", problem),
              "Gr\x81\xE1"
              "e \xCD\xCE");
    EXPECT_EQ(utf8_to_cp437("", problem), "");
    EXPECT_EQ(problem, "");

    const struct {
        std::string_view text;
        const char* problem;
    } failures[] = {
        {"x😀y", "character 2: \"😀\" (U+1F600) has no code page 437 form"},
        {"tab\t", "character 4: U+0009 has no code page 437 form"},
        {"ab\xE2\x95", "character 3: not UTF-8 (E2h 95h)"},
        {"\x80", "character 1: not UTF-8 (80h)"},
    };
    for (const auto& failure : failures) {
        EXPECT_EQ(utf8_to_cp437(failure.text, problem), std::nullopt) << failure.text;
        EXPECT_EQ(problem, failure.problem);
    }
}

TEST(TextImport, CodePage437ToUtf8) {
    EXPECT_EQ(cp437_to_utf8("A\x01\xC9\xDB"), "A☺╔█");
    EXPECT_EQ(cp437_to_utf8(std::string_view("\x00\xFF", 2)), " \u00A0");
}

TEST(TextImport, EveryCodeButZeroSurvivesTheWayThereAndBack) {
    std::string all;
    for (int code = 0x01; code <= 0xFF; ++code) all.push_back(static_cast<char>(code));
    std::string problem;
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all), problem), all) << problem;
    for (char code : all) {
        const std::string one(1, code);
        EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(one), problem), one) << static_cast<int>(code);
    }
}

}  // namespace
}  // namespace authoring
