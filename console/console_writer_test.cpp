#include "console/console_writer.h"

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "console/screen.h"
#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::attribute_at;
using testing_support::char_at;
using testing_support::row_text;
using testing_support::TestMachine;

TEST(ConsoleWriter, StoresBytesWithTheTextAttributeAndMovesTheCursor) {
    TestMachine t;
    t.machine.runtime.text_attribute = 0x1E;
    goto_cell(t.machine, 5, 3);
    console_write(t.machine, std::string("A\x01\x1b\0Z", 5));
    EXPECT_EQ(row_text(t.machine, 3), std::string("    A\x01\x1b\0Z", 9));
    for (int column = 5; column <= 9; ++column) EXPECT_EQ(attribute_at(t.machine, column, 3), 0x1E);
    EXPECT_EQ(t.machine.display.cursor_column, 10);
    EXPECT_EQ(t.machine.display.cursor_row, 3);
}

TEST(ConsoleWriter, ControlBytes) {
    TestMachine t;
    goto_cell(t.machine, 10, 4);
    console_write(t.machine, "\a");  // bell: no move, nothing stored
    EXPECT_EQ(t.machine.display.cursor_column, 10);
    console_write(t.machine, "ab\b\bX");  // backspace moves back without erasing
    EXPECT_EQ(row_text(t.machine, 4), "         Xb");
    console_write(t.machine, "\n");  // line feed keeps the column
    EXPECT_EQ(t.machine.display.cursor_column, 11);
    EXPECT_EQ(t.machine.display.cursor_row, 5);
    console_write(t.machine, "\r");
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    console_write(t.machine, "\b");  // at column 1 it stays
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 5);
}

TEST(ConsoleWriter, LineFeedInTheLastRowScrollsWithBlanksInTheTextAttribute) {
    TestMachine t;
    goto_cell(t.machine, 1, 1);
    console_write(t.machine, "top");
    goto_cell(t.machine, 1, 2);
    console_write(t.machine, "second");
    goto_cell(t.machine, 7, 25);
    console_write(t.machine, "bottom");
    t.machine.runtime.text_attribute = 0x30;
    console_write(t.machine, "\n");
    EXPECT_EQ(row_text(t.machine, 1), "second");
    EXPECT_EQ(row_text(t.machine, 24), "      bottom");
    EXPECT_EQ(row_text(t.machine, 25), "");
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(attribute_at(t.machine, column, 25), 0x30);
    EXPECT_EQ(t.machine.display.cursor_column, 13);
    EXPECT_EQ(t.machine.display.cursor_row, 25);
}

TEST(ConsoleWriter, EightyBytesFromTheBottomRowFillItAndScroll) {
    TestMachine t;
    t.machine.runtime.text_attribute = 0x21;
    goto_cell(t.machine, 1, 25);
    console_write(t.machine, std::string(80, 'x'));
    EXPECT_EQ(row_text(t.machine, 24), std::string(80, 'x'));
    EXPECT_EQ(row_text(t.machine, 25), "");
    EXPECT_EQ(attribute_at(t.machine, 80, 25), 0x21);
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 25);
}

TEST(ConsoleWriter, WrapsAtColumnEightyIntoTheNextRow) {
    TestMachine t;
    goto_cell(t.machine, 79, 10);
    console_write(t.machine, "abc");
    EXPECT_EQ(char_at(t.machine, 79, 10), 'a');
    EXPECT_EQ(char_at(t.machine, 80, 10), 'b');
    EXPECT_EQ(char_at(t.machine, 1, 11), 'c');
    EXPECT_EQ(t.machine.display.cursor_column, 2);
    EXPECT_EQ(t.machine.display.cursor_row, 11);
}

TEST(ConsoleWriter, CursorOffTheScreenStoresNothingAndComesBack) {
    TestMachine t;
    const TextPage before = t.machine.display.text_page;
    goto_cell(t.machine, 0, 30);
    console_write(t.machine, "ab");
    EXPECT_EQ(t.machine.display.text_page, before);
    EXPECT_EQ(t.machine.display.cursor_column, 2);
    goto_cell(t.machine, 120, 200);
    console_write(t.machine, "c");  // wraps, and the line feed from below the page scrolls
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 25);
}

TEST(ConsoleWriter, SetForegroundOverEveryAttribute) {
    TestMachine t;
    for (int attribute = 0; attribute < 256; ++attribute) {
        for (int colour = 0; colour < 32; ++colour) {
            t.machine.runtime.text_attribute = static_cast<std::uint8_t>(attribute);
            set_foreground(t.machine, static_cast<std::uint8_t>(colour));
            const int expected = (attribute & 0x70) | (colour > 15 ? 0x80 | (colour & 0x0F) : colour);
            ASSERT_EQ(t.machine.runtime.text_attribute, expected) << attribute << " " << colour;
        }
    }
}

TEST(ConsoleWriter, SetBackgroundOverEveryAttribute) {
    TestMachine t;
    for (int attribute = 0; attribute < 256; ++attribute) {
        for (int colour = 0; colour < 256; ++colour) {
            t.machine.runtime.text_attribute = static_cast<std::uint8_t>(attribute);
            set_background(t.machine, static_cast<std::uint8_t>(colour));
            ASSERT_EQ(t.machine.runtime.text_attribute, (attribute & 0x8F) | ((colour & 7) << 4));
        }
    }
}

TEST(ConsoleWriter, AttributeSetterExamples) {
    TestMachine t;
    t.machine.runtime.text_attribute = 0x17;
    set_foreground(t.machine, 20);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x94);  // foreground 4, blink bit set
    set_background(t.machine, 12);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0xC4);  // background 4, bit 7 kept
    set_foreground(t.machine, 4);
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x44);  // bit 7 cleared
}

TEST(ConsoleWriter, BreakKeyEndsTheNextWriteWith255) {
    TestMachine t;
    goto_cell(t.machine, 1, 5);
    push_key(t.machine, {'a', 30});
    press_break(t.machine);
    try {
        console_write(t.machine, "never");
        FAIL() << "the write must end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 255);
    }
    EXPECT_EQ(row_text(t.machine, 5), "^C");
    EXPECT_EQ(t.machine.display.cursor_column, 1);
    EXPECT_EQ(t.machine.display.cursor_row, 6);
    EXPECT_TRUE(t.machine.keyboard.buffer.empty());
    ASSERT_EQ(t.front_end.stop_line().size(), 4U);
    EXPECT_EQ(t.front_end.stop_line()[0].byte, '^');
}

TEST(ConsoleWriter, StreamAndStopMessageRecordWhatWasWritten) {
    TestMachine t;
    t.machine.runtime.text_attribute = 0x0C;
    console_write(t.machine, "ab");
    begin_stop_message(t.machine);
    t.machine.runtime.text_attribute = 0x07;
    console_write(t.machine, "c\r\n");
    ASSERT_EQ(t.front_end.console_text().size(), 5U);
    EXPECT_EQ(t.front_end.console_text()[0], (ConsoleByte{'a', 0x0C}));
    ASSERT_EQ(t.front_end.stop_line().size(), 3U);
    EXPECT_EQ(t.front_end.stop_line()[0], (ConsoleByte{'c', 0x07}));
}

}  // namespace
}  // namespace console
