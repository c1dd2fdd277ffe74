#include "authoring/label_position.h"

#include <gtest/gtest.h>

#include "console/pipe_writer.h"
#include "console/screen.h"
#include "testing/test_machine.h"

namespace authoring {
namespace {

using testing_support::row_text;

TEST(LabelPosition, EveryPlaceOnThePageIsFine) {
    for (int column = 1; column <= 80; ++column) {
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(off_page_label(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)), std::nullopt);
        }
    }
}

// Each phrase says what the console writer really does: the label is written on a page whose
// rows show their own numbers, and the rows it changes are compared.
TEST(LabelPosition, SaysWhatThePlayerDrawsOffThePage) {
    struct Case {
        std::uint8_t column, row;
        const char* label;
        const char* phrase;
        std::vector<std::pair<int, std::string>> rows;  // rows that no longer show their number
        bool scrolled;                                  // row 1 shows row 2's number
    };
    const Case cases[] = {
        {0,
         5,
         "ABCDE",
         "the label at column 0, row 5 starts left of the page (columns 1..80): the player drops its first "
         "character and draws the rest from column 1",
         {{5, "BCDE"}},
         false},
        {90,
         5,
         "ABCDE",
         "the label at column 90, row 5 starts right of the page (columns 1..80): the player drops its first "
         "character and draws the rest from column 1 of row 6",
         {{6, "BCDE"}},
         false},
        {255,
         25,
         "ABCDE",
         "the label at column 255, row 25 starts right of the page (columns 1..80): the player drops its first "
         "character and draws the rest from column 1 of row 25, after scrolling the whole page up a row",
         {{25, "BCDE"}},
         true},
        {90, 0, "ABCDE", "the label at column 90, row 0 starts right of the page", {{1, "BCDE"}}, false},
        {10,
         0,
         "ABCDE",
         "the label at column 10, row 0 starts above the page (rows 1..25): the player draws nothing of it there; "
         "only what runs past column 80 or follows a |NL reaches the page, from column 1 of row 1",
         {},
         false},
        {0, 0, "AB|NLCD", "the label at column 0, row 0 starts above the page", {{1, "CD"}}, false},
        {50,
         0,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd",
         "the label at column 50, row 0 starts above the page",
         {{1, "56789abcd"}},
         false},
        {10,
         26,
         "ABCDE",
         "the label at column 10, row 26 starts below the page (rows 1..25): the player draws nothing of it there; "
         "what runs past column 80 or follows a |NL is drawn from column 1 of row 25, after scrolling the whole "
         "page up a row",
         {},
         false},
        {10, 200, "AB|NLCD", "the label at column 10, row 200 starts below the page", {{25, "CD"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + ", " + std::to_string(c.row));
        const auto phrase = off_page_label(c.column, c.row);
        ASSERT_TRUE(phrase);
        EXPECT_EQ(phrase->find(c.phrase), 0U) << *phrase;

        testing_support::TestMachine t;
        console::clear_screen(t.machine);
        for (int row = 1; row <= 25; ++row) {
            console::goto_cell(t.machine, 1, static_cast<std::uint8_t>(row));
            console::write_piped(t.machine, std::to_string(row));
        }
        console::goto_cell(t.machine, c.column, c.row);
        console::write_piped(t.machine, c.label);
        std::vector<std::pair<int, std::string>> changed;
        for (int row = 1; row <= 25; ++row) {
            const std::string shown = row_text(t.machine, row);
            const std::string number = std::to_string(c.scrolled && row < 25 ? row + 1 : row);
            if (shown != number) changed.emplace_back(row, shown);
        }
        EXPECT_EQ(changed, c.rows);
    }
}

}  // namespace
}  // namespace authoring
