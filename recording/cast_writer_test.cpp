#include "recording/cast_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/blink_timing.h"
#include "terminal/terminal_renderer.h"
#include "testing/temporary_directory.h"
#include "testing/vt_model.h"

namespace recording {
namespace {

struct CastEvent {
    std::uint64_t at_us = 0;
    std::string output;
};

// The JSON string starting at `at` (its opening quote), as the cast writer escapes it.
std::string unquoted(const std::string& line, std::size_t at) {
    std::string text;
    for (++at; line.at(at) != '"'; ++at) {
        if (line[at] != '\\') {
            text += line[at];
        } else if (line.at(++at) == 'u') {
            text += static_cast<char>(std::stoi(line.substr(at + 1, 4), nullptr, 16));
            at += 4;
        } else {
            text += line[at];
        }
    }
    return text;
}

// The events of a cast: [SECONDS, "o", TEXT] a line.
std::vector<CastEvent> events_of(const std::vector<std::string>& lines) {
    std::vector<CastEvent> events;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::size_t point = line.find('.');
        const std::size_t comma = line.find(',');
        CastEvent event;
        event.at_us = std::stoull(line.substr(1, point - 1)) * 1'000'000 + std::stoull(line.substr(point + 1, comma));
        EXPECT_EQ(line.substr(comma, 7), ", \"o\", ");
        event.output = unquoted(line, comma + 7);
        events.push_back(event);
    }
    return events;
}

std::vector<std::string> lines_of(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

void put(console::Display& display, int column, int row, char c, std::uint8_t attribute) {
    const auto at = static_cast<std::size_t>(((row - 1) * console::screen_columns + column - 1) * 2);
    display.text_page[at] = static_cast<std::uint8_t>(c);
    display.text_page[at + 1] = attribute;
}

// Every cell the model shows as the terminal renderer says the display looks.
void expect_shows(const testing_support::VtModel& model, const console::Display& display, std::uint64_t at_us) {
    const terminal::PageLooks looks = terminal::page_looks(
        terminal::display_state(display, console::blink_visible_at(at_us)), terminal::ColourMode::true_colour);
    for (int row = 1; row <= console::screen_rows; ++row) {
        for (int column = 1; column <= console::screen_columns; ++column) {
            const terminal::CellLook& look =
                looks[static_cast<std::size_t>((row - 1) * console::screen_columns + column - 1)];
            const testing_support::VtCell& cell = model.cell(column, row);
            ASSERT_EQ(cell.glyph, look.glyph) << column << "," << row;
            ASSERT_EQ(model.seen(cell.background), look.background) << column << "," << row;
            if (!look.blank()) {
                ASSERT_EQ(model.seen(cell.foreground), look.foreground) << column << "," << row;
            }
        }
    }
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
    display.dac[3 * 1 + 2] = 20;              // a fade step of blue
    ASSERT_TRUE(writer.add(display, 1'000'000));
    const std::uint64_t hidden = console::next_blink_change_us(1'000'000);
    EXPECT_EQ(next_terminal_change_us(display, 1'000'000), hidden);
    ASSERT_TRUE(writer.add(display, hidden));
    ASSERT_TRUE(writer.finish(3'000'000));
    EXPECT_EQ(writer.bytes_so_far(), std::filesystem::file_size(path));

    const std::vector<std::string> lines = lines_of(path);
    ASSERT_GE(lines.size(), 1U);
    EXPECT_EQ(lines[0] + "\n", cast_header("A \"tour\""));
    EXPECT_NE(lines[0].find("\"width\": 80, \"height\": 25, \"title\": \"A \\\"tour\\\"\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"palette\": \"#000000:#aa0000:#00aa00:#aa5500:#0000aa:"), std::string::npos);
    const std::vector<CastEvent> events = events_of(lines);
    std::vector<std::uint64_t> times;
    for (const CastEvent& event : events) times.push_back(event.at_us);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{0, 1'000'000, hidden, 3'000'000}));
    EXPECT_EQ(events.back().output, "");

    testing_support::VtModel model;
    for (const CastEvent& event : events) ASSERT_TRUE(model.feed(event.output)) << model.error();
    expect_shows(model, display, hidden);
    EXPECT_TRUE(model.cursor_visible());
    EXPECT_EQ(model.cursor_column(), 3);
    EXPECT_EQ(model.cursor_row(), 2);
    EXPECT_EQ(model.cell(40, 12).glyph, U' ');  // in its hidden half
}

TEST(CastWriter, AStillDisplayNeverChangesByItself) {
    console::Display display;
    put(display, 1, 1, 'A', 0x07);
    EXPECT_EQ(next_terminal_change_us(display, 0), console::forever_us);
    display.bright_background = true;
    put(display, 2, 1, 'B', 0x8A);
    EXPECT_EQ(next_terminal_change_us(display, 0), console::forever_us);
}

}  // namespace
}  // namespace recording
