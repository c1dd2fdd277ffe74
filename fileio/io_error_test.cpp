#include "fileio/io_error.h"

#include <string>

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "testing/test_machine.h"

namespace fileio {
namespace {

using testing_support::attribute_at;
using testing_support::text_at;

constexpr std::uint8_t before = 0x1E;      // yellow on blue, in force before the line
constexpr std::uint8_t light_red = 0x1C;   // colour 12 on the same background
constexpr std::uint8_t light_grey = 0x17;  // colour 7 on the same background
constexpr int column = 3;
constexpr int row = 5;

std::string console_text(const std::vector<console::ConsoleByte>& bytes) {
    std::string text;
    for (const auto& written : bytes) text.push_back(static_cast<char>(written.byte));
    return text;
}

// The line starts where the cursor stands, in the colours of its pipe codes.
TEST(ReportIoError, WritesTheNumberedColouredLineAndEndsWithTheCode) {
    const struct {
        int code;
        std::string head;     // "(code) -"
        std::string message;  // as shown, without its pipe codes
        int grey_tail;        // trailing message cells in colour 7
    } cases[] = {
        {2, "(2) -", " File not found!", 0},
        {5, "(5) -", " File access denied!", 0},
        {100, "(100) -", " Disk read error!", 0},
        {4, "(4) -", " Too many files opened!", 1},
        {7, "(7) -", "", 0},
        {153, "(153) -", "", 0},
        {255, "(255) -", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        testing_support::TestMachine test;
        console::Machine& machine = test.machine;
        machine.runtime.text_attribute = before;
        machine.display.cursor_column = column;
        machine.display.cursor_row = row;

        try {
            report_io_error(machine, static_cast<std::uint8_t>(c.code), true);
            ADD_FAILURE() << "no stop";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, c.code);
        }

        const std::string visible = c.head + c.message;
        EXPECT_EQ(text_at(machine, column, row, static_cast<int>(visible.size()) + 1), visible + " ");
        const std::size_t digits = c.head.size() - 4;
        for (std::size_t i = 0; i < visible.size(); ++i) {
            std::uint8_t expected = before;
            if (i < c.head.size()) expected = i >= 1 && i <= digits ? light_grey : light_red;
            if (i >= visible.size() - static_cast<std::size_t>(c.grey_tail)) expected = light_grey;
            EXPECT_EQ(attribute_at(machine, column + static_cast<int>(i), row), expected) << "cell " << i;
        }
        EXPECT_EQ(machine.runtime.text_attribute, before);

        const bool ended = !c.message.empty();
        EXPECT_EQ(machine.display.cursor_column, ended ? 1 : column + static_cast<int>(c.head.size()));
        EXPECT_EQ(machine.display.cursor_row, ended ? row + 1 : row);
        EXPECT_EQ(console_text(test.front_end.stop_line()), visible + (ended ? "\r\n" : ""));
    }
}

TEST(CheckIo, ReportsOnlyFailuresAndWithoutHaltReturns) {
    testing_support::TestMachine test;
    console::Machine& machine = test.machine;
    EXPECT_FALSE(check_io(machine, 0, true));
    EXPECT_TRUE(test.front_end.console_text().empty());
    EXPECT_FALSE(test.front_end.stop_line_begun());

    EXPECT_TRUE(check_io(machine, 3, false));
    EXPECT_EQ(testing_support::row_text(machine, 1), "(3) - Path not found!");
    EXPECT_EQ(machine.display.cursor_row, 2);
}

}  // namespace
}  // namespace fileio
