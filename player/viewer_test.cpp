#include "player/viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "authoring/record_encoder.h"
#include "console/keyboard.h"
#include "console/palette_fade.h"
#include "console/program_end.h"
#include "console/timing.h"
#include "player/loader.h"
#include "testing/break_ending.h"
#include "testing/presentation_fixture.h"

namespace player {
namespace {

using authoring::bounded;
using authoring::PresentationBuilder;
using authoring::ScreenId;
using headless::ScriptEnded;
using testing_support::attribute_at;
using testing_support::numbered_screen;
using testing_support::PresentationFixture;
using testing_support::row_text;
using testing_support::shown_lines;
using testing_support::text_at;
namespace keys = console::keys;

std::vector<int> count_up(int first, int last) {
    std::vector<int> lines;
    for (int n = first; n <= last; ++n) lines.push_back(n);
    return lines;
}

// One menu with one item titled "Title" / "Sub"; a frame of '%' cells whose window starts at
// row 4, with the title at 3,1, the subtitle at 3,2 and a 10-segment bar at 60,25.
PresentationBuilder framed_presentation() {
    PresentationBuilder builder;
    builder.header.reveal_delay = 10;
    builder.header.fade_delay = 1;
    auto& frame = builder.header.frame;
    frame.first_text_row = 4;
    frame.title_column = 3;
    frame.title_row = 1;
    frame.subtitle_column = 3;
    frame.subtitle_row = 2;
    frame.bar_column = 60;
    frame.bar_row = 25;
    frame.bar_length = 10;
    frame.bar_filled = bounded<10>("|14#");
    frame.bar_empty = bounded<10>("-");
    builder.frame_screen =
        builder.add_screen(authoring::text_screen(std::vector<std::string>(25, std::string(80, '%')), 0x4E));
    authoring::MenuSpec menu;
    menu.items.push_back({authoring::make_item(ItemAction::view, "item", "ITEM", 1, 1), {}});
    menu.items[0].record.title = bounded<40>("Title");
    menu.items[0].record.subtitle = bounded<40>("|12Sub");
    builder.menus.push_back(menu);
    return builder;
}

struct ViewerTest : ::testing::Test {
    PresentationFixture f;
    PresentationBuilder builder = framed_presentation();

    ScreenRange add(authoring::ScreenImage image) {
        const ScreenId id = builder.add_screen(std::move(image));
        return builder.range_of(id).value();
    }
    void load() { f.load(builder); }
    void view(ScreenRange range, bool framed = false, bool auto_scroll = false, bool fade_after = false,
              std::uint8_t item = 1) {
        view_screen(f.t.machine, f.player, item, range.start, range.end, framed, auto_scroll, fade_after);
    }
    // Runs the viewer until it waits for a key the script does not hold: the machine then shows
    // what the user sees at that moment.
    void view_until_idle(ScreenRange range, bool framed = false, bool auto_scroll = false) {
        EXPECT_THROW(view(range, framed, auto_scroll), headless::ScriptEnded);
    }
    void press(std::initializer_list<console::KeyStroke> keys_pressed) {
        for (const auto& key : keys_pressed) f.t.front_end.type(key);
    }
    std::vector<int> unframed_lines() const { return shown_lines(f.t.machine, 1, 25); }
    std::vector<int> window_lines() const { return shown_lines(f.t.machine, 4, 24); }
    std::string bar() const { return text_at(f.t.machine, 60, 25, 10); }
};

TEST_F(ViewerTest, FiftyFiveLinesWalkedByPage) {
    const ScreenRange screen = add(numbered_screen(55));
    load();
    struct Step {
        std::vector<console::KeyStroke> keys;
        int top;
    };
    const Step steps[] = {
        {{}, 1},
        {{keys::page_down}, 26},
        {{keys::page_down, keys::page_down}, 31},
        {{keys::page_down, keys::page_down, keys::end}, 31},
        {{keys::page_down, keys::page_down, keys::end, keys::page_up}, 6},
        {{keys::page_down, keys::page_down, keys::end, keys::page_up, keys::page_up}, 1},
        {{keys::end}, 31},
        {{keys::end, keys::home}, 1},
        {{keys::down, keys::down, keys::up}, 2},
        {{keys::up, keys::home, keys::left, keys::f1, {'x', 45}}, 1},
    };
    for (const Step& step : steps) {
        PresentationFixture g;
        g.load(builder);
        for (const auto& key : step.keys) g.t.front_end.type(key);
        EXPECT_THROW(view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 0, 0, 0), headless::ScriptEnded);
        EXPECT_EQ(shown_lines(g.t.machine, 1, 25), count_up(step.top, step.top + 24)) << step.top;
    }
}

TEST_F(ViewerTest, EndOfAThousandLinesReadsFromLine976) {
    const ScreenRange screen = add(numbered_screen(1000));
    load();
    press({keys::end});
    view_until_idle(screen);
    EXPECT_EQ(unframed_lines(), count_up(976, 1000));
}

TEST_F(ViewerTest, AKeyThatChangesNothingDrawsNothing) {
    const ScreenRange screen = add(numbered_screen(30));
    load();
    press({keys::up, keys::home, keys::page_up, keys::f1, {'z', 44}, {0, 0}});
    view_until_idle(screen);
    // One draw of the first page, and nothing for any of the keys.
    std::size_t draws = 0;
    for (const auto& frame : f.t.front_end.frames()) draws += frame.display.text_page[0] == 'L';
    EXPECT_EQ(draws, 1U);
    EXPECT_EQ(unframed_lines(), count_up(1, 25));
}

TEST_F(ViewerTest, ShortScreenShowsEveryByteAndNeverMoves) {
    authoring::ScreenImage image = numbered_screen(7);
    image.resize(1000);  // 6 lines and 20 cells of a seventh
    const ScreenRange screen = add(image);
    load();
    press({keys::down, keys::page_down, keys::end});
    view_until_idle(screen);
    EXPECT_EQ(shown_lines(f.t.machine, 1, 7), count_up(1, 7));
    EXPECT_EQ(attribute_at(f.t.machine, 20, 7), 0x1F);
    EXPECT_EQ(attribute_at(f.t.machine, 21, 7), 0x07);
    for (int row = 8; row <= 25; ++row) EXPECT_EQ(row_text(f.t.machine, row), "");
}

// Moving before the start of the file is no failure; the read after it is.
TEST_F(ViewerTest, AScreenStartingBeforeTheFileStopsWithADiskReadError) {
    load();
    for (const ScreenRange range : {ScreenRange{-160, 800}, ScreenRange{-8000, 0}}) {
        SCOPED_TRACE(range.start);
        try {
            view(range);
            FAIL() << "the read must stop the program";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, 100);
        }
        EXPECT_EQ(row_text(f.t.machine, 1), "(100) - Disk read error!");
    }
}

TEST_F(ViewerTest, WholeLinesOnlyForAScreenOfAPageOrMore) {
    authoring::ScreenImage image = numbered_screen(26);
    image.resize(4080);  // 25 lines and half of a 26th
    const ScreenRange screen = add(image);
    load();
    press({keys::down, keys::end});
    view_until_idle(screen);
    EXPECT_EQ(unframed_lines(), count_up(1, 25));
}

TEST_F(ViewerTest, FramedScreenShowsFrameTitlesWindowAndBar) {
    const ScreenRange screen = add(numbered_screen(100));
    load();
    view_until_idle(screen, true);
    EXPECT_EQ(text_at(f.t.machine, 1, 1, 8), "%%Title%");
    EXPECT_EQ(text_at(f.t.machine, 1, 2, 6), "%%Sub%");
    EXPECT_EQ(attribute_at(f.t.machine, 3, 2), 0x0C);  // the subtitle's own colour code
    EXPECT_EQ(row_text(f.t.machine, 3), std::string(80, '%'));
    EXPECT_EQ(window_lines(), count_up(1, 21));
    // 21 of 100 lines shown: 21 / 100 x 10 = 2.1, so 2 filled segments.
    EXPECT_EQ(bar(), "##--------");
    EXPECT_EQ(attribute_at(f.t.machine, 60, 25), 0x0E);
    EXPECT_EQ(f.t.machine.display.cursor_column, 70);
    EXPECT_EQ(f.t.machine.display.cursor_row, 25);
}

TEST_F(ViewerTest, FramedWindowOfPageHeightPlusThree) {
    const ScreenRange screen = add(numbered_screen(24));  // a window of 21 rows
    load();
    struct Step {
        std::vector<console::KeyStroke> keys;
        int top;
        const char* bar;
    };
    const Step steps[] = {
        {{keys::down, keys::down, keys::down}, 4, "##########"},
        {{keys::down, keys::down, keys::down, keys::down}, 4, "##########"},
        {{keys::page_down}, 4, "##########"},
        {{keys::page_down, keys::page_up}, 1, "#########-"},
        {{keys::end, keys::home}, 1, "#########-"},
    };
    for (const Step& step : steps) {
        PresentationFixture g;
        g.load(builder);
        for (const auto& key : step.keys) g.t.front_end.type(key);
        EXPECT_THROW(view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 1, 0, 0), headless::ScriptEnded);
        EXPECT_EQ(shown_lines(g.t.machine, 4, 24), count_up(step.top, step.top + 20));
        EXPECT_EQ(text_at(g.t.machine, 60, 25, 10), step.bar);
    }
}

// A screen that never needs scrolling fills the bar, whatever part of the window it covers.
TEST_F(ViewerTest, FramedScreenThatFitsTheWindowHasAFullBar) {
    struct Case {
        const char* what;
        authoring::ScreenImage image;
        std::vector<console::KeyStroke> keys;
        int lines;            // shown from the window's first row, row 4
        int first_frame_row;  // this row and the rest of the window keep the frame
    };
    const Case cases[] = {
        {"exactly the window's height", numbered_screen(21), {keys::down, keys::end}, 21, 25},
        {"two lines", numbered_screen(2), {}, 2, 6},
        {"less than a line", authoring::ScreenImage(100, 'q'), {}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresentationBuilder with_screen = builder;
        const ScreenRange screen = with_screen.range_of(with_screen.add_screen(c.image)).value();
        PresentationFixture g;
        g.load(with_screen);
        for (const auto& key : c.keys) g.t.front_end.type(key);
        EXPECT_THROW(view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 1, 0, 0), ScriptEnded);
        EXPECT_EQ(shown_lines(g.t.machine, 4, 3 + c.lines), count_up(1, c.lines));
        for (int row = c.first_frame_row; row <= 24; ++row) {
            EXPECT_EQ(row_text(g.t.machine, row), std::string(80, '%')) << "row " << row;
        }
        EXPECT_EQ(text_at(g.t.machine, 60, 25, 10), "##########");
    }
}

TEST_F(ViewerTest, FrameRowOutsideTheWindowRangeIsTakenAsTheNearest) {
    const ScreenRange screen = add(numbered_screen(40));
    for (const auto& [row, first, last] : {std::tuple{0, 1, 24}, std::tuple{30, 24, 24}, std::tuple{24, 24, 24}}) {
        PresentationBuilder odd = builder;
        odd.header.frame.first_text_row = static_cast<std::uint8_t>(row);
        PresentationFixture g;
        g.load(odd);
        EXPECT_THROW(view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 1, 0, 0), headless::ScriptEnded);
        EXPECT_EQ(shown_lines(g.t.machine, first, last), count_up(1, last - first + 1)) << row;
        EXPECT_EQ(text_at(g.t.machine, 1, 25, 5), "%%%%%") << row;
    }
}

TEST_F(ViewerTest, IntroAndExitScreensShowTheFramesOwnTitleArea) {
    const ScreenRange screen = add(numbered_screen(30));
    load();
    EXPECT_THROW(view(screen, true, false, false, 0), headless::ScriptEnded);
    EXPECT_EQ(row_text(f.t.machine, 1), std::string(80, '%'));
    EXPECT_EQ(row_text(f.t.machine, 2), std::string(80, '%'));
    EXPECT_EQ(window_lines(), count_up(1, 21));
}

TEST_F(ViewerTest, EmptyAndBackwardRangesShowTheClearedPageUntilEnterOrEsc) {
    load();
    for (const ScreenRange range : {ScreenRange{3000, 3000}, ScreenRange{4000, 3000}}) {
        view_until_idle(range);
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(f.t.machine, row), "");
        f.t.front_end.type(keys::enter);
        view(range);
    }
}

TEST_F(ViewerTest, LeavesTheCursorAndThePageCleared) {
    const ScreenRange screen = add(numbered_screen(30));
    load();
    press({keys::down, keys::escape});
    view(screen, true);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(f.t.machine, row), "");
    EXPECT_EQ(f.t.machine.display.cursor_column, 1);
    EXPECT_EQ(f.t.machine.display.cursor_row, 1);
}

// The top line of every page drawn, with the time it was shown.
std::vector<std::pair<int, std::uint64_t>> pages_shown(const headless::HeadlessFrontEnd& front_end, int row) {
    std::vector<std::pair<int, std::uint64_t>> pages;
    for (const auto& frame : front_end.frames()) {
        const int top = shown_lines(frame.display.text_page, row, row)[0];
        if (top != 0 && (pages.empty() || pages.back().first != top)) pages.emplace_back(top, frame.time_us);
    }
    return pages;
}

TEST_F(ViewerTest, AutoScrollRevealsLineByLineThenHandsOver) {
    const ScreenRange screen = add(numbered_screen(30));
    load();
    const std::uint64_t after_the_reveal = console::retrace_start_us(6) + 1;
    f.t.front_end.type(keys::up, after_the_reveal);
    view_until_idle(screen, false, true);
    // Pages with top lines 1..6; each shown, then 10 ms, then the next retrace.
    std::vector<std::pair<int, std::uint64_t>> expected;
    for (int top = 1; top <= 6; ++top) expected.emplace_back(top, console::retrace_start_us(top - 1));
    expected.emplace_back(5, after_the_reveal);
    EXPECT_EQ(pages_shown(f.t.front_end, 1), expected);
    EXPECT_EQ(unframed_lines(), count_up(5, 29));
}

TEST_F(ViewerTest, AKeyDuringTheAutoScrollStopsItAndIsUsedUp) {
    const ScreenRange screen = add(numbered_screen(30));
    struct Case {
        console::KeyStroke key;
        bool closes;
    };
    for (const Case c : {Case{keys::down, false}, Case{keys::enter, true}, Case{keys::escape, true},
                         Case{{'B', 48}, false}, Case{{'t', 20}, false}}) {
        PresentationFixture g;
        g.load(builder);
        // Arrives while lines 3..27 are shown, before the key check of that page.
        g.t.front_end.type(c.key, console::retrace_start_us(2) + 1);
        if (c.closes) {
            view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 0, 1, 0);
            EXPECT_EQ(pages_shown(g.t.front_end, 1).back().first, 3);
            continue;
        }
        g.t.front_end.type(keys::down);
        EXPECT_THROW(view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 0, 1, 0), headless::ScriptEnded);
        EXPECT_EQ(shown_lines(g.t.machine, 1, 25), count_up(4, 28));
        EXPECT_EQ(g.player.export_counter, 1);  // B and T found waiting export nothing
    }
}

TEST_F(ViewerTest, TheBreakKeyEndsTheAutoScrollAtOnce) {
    const ScreenRange screen = add(numbered_screen(300));
    load();
    // About 4 s of steps of 10 ms and a retrace wait; the break comes in the middle of them.
    testing_support::expect_break_ends_within_a_frame(f.t, 2'000'007, [&] { view(screen, false, true); });
    const std::vector<int> shown = shown_lines(f.t.machine, 2, 25);  // row 1 holds the "^C"
    EXPECT_GT(shown.front(), 2) << "the auto-scroll had begun";
    EXPECT_LT(shown.back(), 300) << "the auto-scroll had not ended";
}

TEST_F(ViewerTest, AutoScrollOfAShortScreenDrawsItOnceWithoutBarOrDelay) {
    const ScreenRange screen = add(numbered_screen(5));
    load();
    view_until_idle(screen, true, true);
    EXPECT_EQ(shown_lines(f.t.machine, 4, 8), count_up(1, 5));
    EXPECT_EQ(bar(), "%%%%%%%%%%");
    EXPECT_EQ(f.t.front_end.now_us(), 0U);
}

TEST_F(ViewerTest, FramedAutoScrollDrawsTheBarWithEveryPage) {
    const ScreenRange screen = add(numbered_screen(42));
    load();
    view_until_idle(screen, true, true);
    EXPECT_EQ(window_lines(), count_up(22, 42));
    EXPECT_EQ(bar(), "##########");
}

TEST_F(ViewerTest, FadesInAfterTheFirstDrawOrBeforeTheAutoScroll) {
    const ScreenRange screen = add(numbered_screen(30));
    for (const bool auto_scroll : {false, true}) {
        PresentationFixture g;
        g.load(builder);
        console::set_palette_level(g.t.machine, g.player.saved_palette, 0);
        g.player.faded_out = true;
        EXPECT_THROW(view_screen(g.t.machine, g.player, 1, screen.start, screen.end, 0, auto_scroll, 0),
                     headless::ScriptEnded);
        EXPECT_FALSE(g.player.faded_out);
        EXPECT_EQ(g.t.machine.display.dac, g.player.saved_palette);
        // The first frame in full colour: with the screen on it, or before any of it was drawn.
        for (const auto& frame : g.t.front_end.frames()) {
            if (frame.display.dac != g.player.saved_palette) continue;
            EXPECT_EQ(shown_lines(frame.display.text_page, 1, 1)[0], auto_scroll ? 0 : 1);
            break;
        }
    }
}

TEST_F(ViewerTest, FadeAfterLeavesThePaletteDarkAndThePageCleared) {
    const ScreenRange screen = add(numbered_screen(30));
    load();
    press({keys::escape});
    view(screen, false, false, true);
    EXPECT_TRUE(f.player.faded_out);
    EXPECT_EQ(f.t.machine.display.dac, console::Palette{});
    EXPECT_EQ(row_text(f.t.machine, 1), "");
    // The fade ran while the screen was still shown.
    const auto& frames = f.t.front_end.frames();
    ASSERT_GE(frames.size(), 3U);
    EXPECT_EQ(shown_lines(frames[frames.size() - 2].display.text_page, 1, 1)[0], 1);
}

TEST_F(ViewerTest, ExportsTakeTheWholeRangeAndLeaveThePage) {
    const ScreenRange screen = add(numbered_screen(30));
    load();
    press({keys::page_down, {'b', 48}, {'T', 20}});
    view_until_idle(screen);
    EXPECT_EQ(unframed_lines(), count_up(6, 30));
    EXPECT_EQ(std::filesystem::file_size("DECK1.bin"), 30U * 160);
    EXPECT_EQ(std::filesystem::file_size("DECK2.txt"), 30U * 82);
    EXPECT_EQ(f.player.export_counter, 3);
}

TEST_F(ViewerTest, MoreThan65535LinesScrollsThroughTheFirst65535) {
    load();
    const auto start = static_cast<std::int32_t>(std::filesystem::file_size("DECK.DAT"));
    const std::int32_t end = start + 70'000 * 160;
    std::filesystem::resize_file("DECK.DAT", static_cast<std::uintmax_t>(end));  // sparse
    {
        // Mark the line that End brings to the top: 65535 - 25 + 1.
        std::fstream file("DECK.DAT", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(start + std::streamoff{65510} * 160);
        file.write(
            "L\0"
            "6\0"
            "5\0"
            "5\0"
            "1\0"
            "1\0",
            12);
    }
    press({keys::end, keys::down, keys::page_down});
    view_until_idle({start, end});
    EXPECT_EQ(shown_lines(f.t.machine, 1, 1)[0], 65511);
}

TEST(ScrollBar, FilledSegmentsRoundHalfToEven) {
    struct Case {
        std::uint16_t position, total;
        std::uint8_t length, filled;
    };
    for (const Case c : {Case{20, 40, 5, 2}, Case{10, 40, 6, 2}, Case{30, 40, 6, 4}, Case{22, 100, 20, 4},
                         Case{25, 100, 20, 5}, Case{100, 100, 20, 20}, Case{65535, 100, 20, 20}, Case{0, 100, 20, 0},
                         Case{7, 0, 12, 12}, Case{1, 3, 255, 85}}) {
        EXPECT_EQ(filled_segments(c.position, c.total, c.length), c.filled)
            << c.position << "/" << c.total << "x" << int{c.length};
    }
}

}  // namespace
}  // namespace player
