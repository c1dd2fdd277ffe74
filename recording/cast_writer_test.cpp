/*
 * Drives a CastWriter through a short recording and replays the written file on a model terminal.
 * The first test adds one display at chosen moments, finishes, then checks the header, the event
 * times and the page the replay leaves. The second test asks next_terminal_change_us alone about
 * pages with no blinking text. Both build their pages cell by cell with put.
 */
#include "recording/cast_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/blink_timing.h"
#include "terminal/terminal_renderer.h"
#include "testing/cast_events.h"
#include "testing/temporary_directory.h"
#include "testing/vt_model.h"

namespace recording {
namespace {

// Columns and rows count from 1, and each cell takes two bytes, character then attribute. On an
// 80-column page, (80, 25) gives (24 * 80 + 79) * 2 = 3998, the last cell's character.
void put(console::Display& display, int column, int row, char c, std::uint8_t attribute) {
    const auto at = static_cast<std::size_t>(((row - 1) * console::screen_columns + column - 1) * 2);
    display.text_page[at] = static_cast<std::uint8_t>(c);
    display.text_page[at + 1] = attribute;
}

TEST(CastWriter, ReplaysToThePageTheTerminalShowedAtTheClocksMoments) {
    const testing_support::TemporaryDirectory directory;
    const auto path = directory.path() / "tour.cast";
    CastWriter writer = CastWriter::open(path, "A \"tour\"").value();
    console::Display display;
    put(display, 1, 1, 'H', 0x1E);
    put(display, 80, 25, '\xDB', 0x4F);
    display.cursor_column = 3;
    display.cursor_row = 2;
    ASSERT_TRUE(writer.add(display, 0));
    ASSERT_TRUE(writer.add(display, 5'000));  // nothing new: no event
    put(display, 40, 12, 'B', 0x8A);          // blinking
    // The DAC holds three bytes a colour, so index 5 is the blue of colour 1, the background of
    // the 'H' cell (0x1E). The change is therefore visible on the page.
    display.dac[3 * 1 + 2] = 20;              // a fade step of blue
    ASSERT_TRUE(writer.add(display, 1'000'000));
    // The blink's next turn after one second is where the 'B' disappears, so adding the same
    // display then must still give an event.
    const std::uint64_t hidden = console::next_blink_change_us(1'000'000);
    EXPECT_EQ(next_terminal_change_us(display, 1'000'000), hidden);
    ASSERT_TRUE(writer.add(display, hidden));
    ASSERT_TRUE(writer.finish(3'000'000));
    EXPECT_EQ(writer.bytes_so_far(), std::filesystem::file_size(path));

    const testing_support::Cast cast = testing_support::read_cast(path);
    ASSERT_EQ(cast.error, "");
    EXPECT_EQ(cast.header + "\n", cast_header("A \"tour\""));
    EXPECT_NE(cast.header.find("\"width\": 80, \"height\": 25, \"title\": \"A \\\"tour\\\"\""), std::string::npos);
    EXPECT_NE(cast.header.find("\"palette\": \"#000000:#aa0000:#00aa00:#aa5500:#0000aa:"), std::string::npos);
    const std::vector<testing_support::CastEvent>& events = cast.events;
    std::vector<std::uint64_t> times;
    for (const testing_support::CastEvent& event : events) times.push_back(event.at_us);
    // The add at 5'000 leaves no time here, while finish leaves one at 3'000'000 with empty
    // output, which keeps the last picture's duration in the file.
    EXPECT_EQ(times, (std::vector<std::uint64_t>{0, 1'000'000, hidden, 3'000'000}));
    EXPECT_EQ(events.back().output, "");

    testing_support::VtModel model;
    for (const testing_support::CastEvent& event : events) ASSERT_TRUE(model.feed(event.output)) << model.error();
    EXPECT_EQ(testing_support::page_difference(
                  model, terminal::page_looks(terminal::display_state(display, console::blink_visible_at(hidden)),
                                              terminal::ColourMode::true_colour)),
              "");
    EXPECT_TRUE(model.cursor_visible());
    EXPECT_EQ(model.cursor_column(), 3);
    EXPECT_EQ(model.cursor_row(), 2);
    EXPECT_EQ(model.cell(40, 12).glyph, U' ');  // in its hidden half
}

TEST(CastWriter, AStillDisplayNeverChangesByItself) {
    console::Display display;
    put(display, 1, 1, 'A', 0x07);
    EXPECT_EQ(next_terminal_change_us(display, 0), console::forever_us);
    // With bright backgrounds on, the attribute's top bit selects a colour instead of blinking, so
    // 0x8A now stands still.
    display.bright_background = true;
    put(display, 2, 1, 'B', 0x8A);
    EXPECT_EQ(next_terminal_change_us(display, 0), console::forever_us);
}

}  // namespace
}  // namespace recording
