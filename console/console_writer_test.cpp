#include "console/console_writer.h"

#include <gtest/gtest.h>

#include <span>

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

// The fields of a text attribute byte: blink (or bright background) in bit 7, the background
// colour in bits 4-6, the foreground colour in bits 0-3.
int blink_bit(int attribute) { return attribute >> 7; }
int background_bits(int attribute) { return (attribute >> 4) % 8; }
int foreground_bits(int attribute) { return attribute % 16; }

using AttributeSetter = void (*)(Machine&, std::uint8_t);

int attribute_after(Machine& machine, AttributeSetter setter, int before, int colour) {
    machine.runtime.text_attribute = static_cast<std::uint8_t>(before);
    setter(machine, static_cast<std::uint8_t>(colour));
    return machine.runtime.text_attribute;
}

struct AttributeCase {
    int before, colour, after;
};

void expect_attributes(AttributeSetter setter, std::span<const AttributeCase> cases) {
    TestMachine t;
    for (const AttributeCase& c : cases) {
        EXPECT_EQ(attribute_after(t.machine, setter, c.before, c.colour), c.after) << c.before << " " << c.colour;
    }
}

TEST(ConsoleWriter, SetForegroundExamples) {
    // Colours above 15 set the blink bit with colour mod 16; 0..15 clear it; the background stays.
    const AttributeCase cases[] = {
        {0x00, 0, 0x00},   {0x00, 15, 0x0F}, {0x00, 16, 0x80}, {0x00, 31, 0x8F}, {0x00, 255, 0x8F}, {0x00, 128, 0x80},
        {0x00, 200, 0x88}, {0x80, 7, 0x07},  {0x80, 15, 0x0F}, {0x80, 16, 0x80}, {0xFF, 0, 0x70},   {0xFF, 16, 0xF0},
        {0x7F, 20, 0xF4},  {0x4E, 1, 0x41},  {0x05, 9, 0x09},  {0x1A, 25, 0x99}, {0x23, 9, 0x29},   {0xB0, 25, 0xB9},
        {0x4C, 9, 0x49},   {0x57, 25, 0xD9}, {0xE1, 9, 0x69},  {0x7E, 25, 0xF9},
    };
    expect_attributes(set_foreground, cases);
}

TEST(ConsoleWriter, SetBackgroundExamples) {
    // Only three bits of the colour fit; the blink bit and the foreground stay.
    const AttributeCase cases[] = {
        {0x07, 0, 0x07}, {0x07, 1, 0x17},  {0x07, 2, 0x27},  {0x07, 3, 0x37},  {0x07, 5, 0x57},
        {0x07, 6, 0x67}, {0x07, 7, 0x77},  {0x07, 8, 0x07},  {0x00, 16, 0x00}, {0x00, 255, 0x70},
        {0x1E, 4, 0x4E}, {0x9C, 12, 0xCC}, {0x8F, 15, 0xFF}, {0xF0, 0, 0x80},  {0xFF, 8, 0x8F},
    };
    expect_attributes(set_background, cases);
}

TEST(ConsoleWriter, SettersOverEveryAttributeAndColour) {
    TestMachine t;
    for (int attribute = 0; attribute < 256; ++attribute) {
        for (int colour = 0; colour < 256; ++colour) {
            const int foreground = attribute_after(t.machine, set_foreground, attribute, colour);
            ASSERT_EQ(blink_bit(foreground), colour > 15 ? 1 : 0) << attribute << " " << colour;
            ASSERT_EQ(background_bits(foreground), background_bits(attribute)) << attribute << " " << colour;
            ASSERT_EQ(foreground_bits(foreground), colour % 16) << attribute << " " << colour;

            const int background = attribute_after(t.machine, set_background, attribute, colour);
            ASSERT_EQ(blink_bit(background), blink_bit(attribute)) << attribute << " " << colour;
            ASSERT_EQ(background_bits(background), colour % 8) << attribute << " " << colour;
            ASSERT_EQ(foreground_bits(background), foreground_bits(attribute)) << attribute << " " << colour;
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
