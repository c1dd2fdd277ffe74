// The demo presentation as its manifest describes it: read without a mistake, well formed, and
// played from end to end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/manifest.h"
#include "console/keyboard.h"
#include "console/pipe_writer.h"
#include "console/program_end.h"
#include "console/screen_geometry.h"
#include "player/driver.h"
#include "player/loader.h"
#include "player/navigator.h"
#include "testing/presentation_fixture.h"

namespace demo {
namespace {

using headless::ScriptEnded;
using player::ItemAction;
using player::ItemRecord;
using player::ScreenRange;
using testing_support::PresentationFixture;
namespace keys = console::keys;

// The name the built file carries; the exports are named after it (DEMO1.bin, DEMO2.txt, ...).
constexpr const char* demo_file_name = "DEMO.DAT";
using console::line_bytes;
using console::text_page_bytes;

// The columns a text takes when the pipe writer draws it; -1 when it holds a code that the writer
// would print instead, or a line end, which would leave the text's row.
int drawn_width(std::string_view text) {
    int width = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] != '|') {
            ++width;
            ++position;
            continue;
        }
        const console::PipeCodeKind kind = console::read_pipe_code(text.substr(position)).kind;
        if (kind == console::PipeCodeKind::written_back || kind == console::PipeCodeKind::line_end) return -1;
        position += console::PipeCode::bytes_taken;
    }
    return width;
}

struct DemoTest : ::testing::Test {
    authoring::PresentationBuilder builder;
    std::vector<std::uint8_t> file;

    // A mistake or a warning in the manifest fails every test.
    void SetUp() override {
        authoring::ManifestBuild read = authoring::read_manifest(DEMO_MANIFEST);
        for (const std::string& error : read.errors) ADD_FAILURE() << error;
        for (const std::string& warning : read.warnings) ADD_FAILURE() << "warning: " << warning;
        ASSERT_TRUE(read.presentation.has_value());
        builder = std::move(*read.presentation);
        file = builder.build().value();
    }

    bool in_file(const ScreenRange& range) const {
        return range.start >= 0 && range.start <= range.end && static_cast<std::size_t>(range.end) <= file.size();
    }
    const std::uint8_t* bytes_at(std::int32_t offset) const { return file.data() + offset; }
    void load(PresentationFixture& f) const {
        f.write(file, demo_file_name);
        player::load_presentation(f.t.machine, f.player);
    }
};

TEST_F(DemoTest, RecordsAndRangesAreWellFormed) {
    PresentationFixture f;
    load(f);
    const player::PresentationHeader& header = f.player.header;
    EXPECT_TRUE(header.bright_background);
    for (const ScreenRange& range : {header.intro_item.screen, header.exit_item.screen}) {
        EXPECT_TRUE(in_file(range));
        EXPECT_GT(range.end, range.start);
    }

    const player::FrameLayout& frame = header.frame;
    EXPECT_TRUE(in_file(frame.frame_screen));
    EXPECT_EQ(static_cast<std::size_t>(frame.frame_screen.end - frame.frame_screen.start), text_page_bytes);
    EXPECT_GE(frame.first_text_row, 1);
    EXPECT_LE(frame.first_text_row, 24);
    EXPECT_LT(frame.title_row, frame.first_text_row);
    EXPECT_LT(frame.subtitle_row, frame.first_text_row);
    // The bar stays clear of the last cell of row 25, where writing would scroll the page.
    const int segment = drawn_width(frame.bar_filled.text());
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(drawn_width(frame.bar_empty.text()), segment);
    EXPECT_LE(frame.bar_column + frame.bar_length * segment - 1, 79);

    ASSERT_GE(header.menu_count, 1);
    for (std::uint8_t m = 1; m <= header.menu_count; ++m) {
        SCOPED_TRACE("menu " + std::to_string(m));
        const player::Menu* menu = player::find_menu(f.player, m);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->record.menu_number, m);
        EXPECT_NE(player::find_menu(f.player, menu->record.parent_menu), nullptr);
        const ScreenRange& background = menu->record.background;
        EXPECT_TRUE(in_file(background));
        EXPECT_EQ(static_cast<std::size_t>(background.end - background.start), text_page_bytes);
        ASSERT_FALSE(menu->items.empty());
        for (std::uint8_t k = 1; k <= menu->items.size(); ++k) {
            SCOPED_TRACE("item " + std::to_string(k));
            const ItemRecord& item = *player::find_item(*menu, k);
            const int width = drawn_width(item.normal_label.text());
            EXPECT_GT(width, 0);
            EXPECT_EQ(drawn_width(item.selected_label.text()), width);
            EXPECT_LE(item.column + width - 1, 80);
            EXPECT_LE(item.row, 24);
            switch (item.action) {
            case ItemAction::view:
                EXPECT_TRUE(in_file(item.screen));
                EXPECT_GE(static_cast<std::size_t>(item.screen.end - item.screen.start), text_page_bytes);
                EXPECT_EQ((item.screen.end - item.screen.start) % line_bytes, 0u);
                if (item.framed) {
                    EXPECT_GE(drawn_width(item.title.text()), 1);
                    EXPECT_LE(frame.title_column + drawn_width(item.title.text()) - 1, 80);
                    EXPECT_GE(drawn_width(item.subtitle.text()), 1);
                    EXPECT_LE(frame.subtitle_column + drawn_width(item.subtitle.text()) - 1, 80);
                }
                break;
            case ItemAction::open_menu:
                EXPECT_NE(player::find_menu(f.player, item.target_menu()), nullptr);
                break;
            case ItemAction::back:
            case ItemAction::quit:
                break;
            default:
                ADD_FAILURE() << "an item that does nothing";
            }
        }
    }
}

// Every label, drawn both ways, lands on blank cells of its background and changes nothing else.
TEST_F(DemoTest, LabelsLieOnTheRoomTheirBackgroundLeavesForThem) {
    for (std::uint8_t m = 1; m <= builder.menus.size(); ++m) {
        SCOPED_TRACE("menu " + std::to_string(m));
        PresentationFixture f;
        load(f);
        f.player.current_menu = m;
        const player::Menu& menu = *player::find_menu(f.player, m);
        for (std::size_t k = 0; k < menu.items.size(); ++k) f.t.front_end.type(keys::down);
        EXPECT_THROW(player::run_menu(f.t.machine, f.player), headless::ScriptEnded);

        std::vector<bool> label_cell(text_page_bytes / console::cell_bytes, false);
        for (const auto& item : menu.items) {
            const int width = drawn_width(item->normal_label.text());
            for (int column = item->column; column < item->column + width; ++column) {
                label_cell[static_cast<std::size_t>((item->row - 1) * 80 + column - 1)] = true;
            }
        }
        const std::uint8_t* background = bytes_at(menu.record.background.start);
        const auto& page = f.t.machine.display.text_page;
        for (std::size_t cell = 0; cell < label_cell.size(); ++cell) {
            SCOPED_TRACE("column " + std::to_string(cell % 80 + 1) + ", row " + std::to_string(cell / 80 + 1));
            if (label_cell[cell]) {
                EXPECT_EQ(background[cell * 2], ' ');
            } else {
                EXPECT_EQ(page[cell * 2], background[cell * 2]);
                EXPECT_EQ(page[cell * 2 + 1], background[cell * 2 + 1]);
            }
        }
    }
}

// Whether some frame showed lines first_line.. of a screen in the rows from window_row on.
bool shown(const std::vector<headless::HeadlessFrontEnd::Frame>& frames, const std::uint8_t* screen,
           std::size_t first_line, int window_row, std::size_t lines) {
    const std::size_t at = static_cast<std::size_t>(window_row - 1) * line_bytes;
    return std::any_of(frames.begin(), frames.end(), [&](const auto& frame) {
        return std::memcmp(frame.display.text_page.data() + at, screen + (first_line - 1) * line_bytes,
                           lines * line_bytes) == 0;
    });
}

// Enters every item of every menu, scrolls and exports every screen, and quits. The keys come
// ten virtual seconds apart, so that every fade and auto-scroll has ended before the next one.
TEST_F(DemoTest, AHeadlessWalkThroughEveryItemEndsNormally) {
    PresentationFixture f;
    f.write(file, demo_file_name);
    f.bind(demo_file_name);
    std::uint64_t at_us = 0;
    const auto press = [&](console::KeyStroke key) { f.t.front_end.type(key, at_us += 10'000'000); };
    const auto select = [&](std::size_t index) {
        press(keys::home);
        for (std::size_t k = 0; k < index; ++k) press(keys::down);
    };
    int exports = 0;
    const auto walk = [&](std::uint8_t number, auto& walk_on) -> void {
        const auto& items = builder.menus[number - 1].items;
        std::optional<std::size_t> leave;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const ItemRecord& item = items[k].record;
            if (item.action == ItemAction::back || item.action == ItemAction::quit) {
                leave = k;
                continue;
            }
            select(k);
            press(keys::enter);
            if (item.action == ItemAction::open_menu) {
                walk_on(item.target_menu(), walk_on);
            } else {
                for (const auto key : {keys::end, keys::page_up, keys::home, keys::down, keys::page_down, keys::up})
                    press(key);
                press({'b', 48});
                press({'t', 20});
                exports += 2;
                press(keys::escape);
            }
        }
        ASSERT_TRUE(leave.has_value());
        select(*leave);
        press(keys::enter);
    };
    press(keys::enter);  // the intro
    walk(1, walk);
    press(keys::enter);  // the goodbye

    EXPECT_NO_THROW(player::run_player(f.t.machine, f.player));
    EXPECT_EQ(f.t.front_end.pending_keys(), 0u);
    EXPECT_EQ(f.t.machine.display.dac, f.player.saved_palette);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(testing_support::row_text(f.t.machine, row), "");
    EXPECT_TRUE(std::filesystem::exists(f.directory.path() / "DEMO1.bin"));
    EXPECT_TRUE(std::filesystem::exists(f.directory.path() / ("DEMO" + std::to_string(exports) + ".txt")));

    // Every screen was on the page, its first page and, after End, its last.
    const auto& frames = f.t.front_end.frames();
    const auto check = [&](const ScreenRange& range, bool framed) {
        const int window_row = framed ? builder.header.frame.first_text_row : 1;
        const std::size_t height = framed ? 25u - builder.header.frame.first_text_row : 25u;
        const std::size_t lines = static_cast<std::size_t>(range.end - range.start) / line_bytes;
        EXPECT_TRUE(shown(frames, bytes_at(range.start), 1, window_row, height));
        EXPECT_TRUE(shown(frames, bytes_at(range.start), lines - height + 1, window_row, height));
    };
    const player::PresentationHeader built =
        player::decode_header(std::span<const std::uint8_t, player::PresentationHeader::stored_size>(
            file.data() + 1, player::PresentationHeader::stored_size));
    check(built.intro_item.screen, false);
    check(built.exit_item.screen, false);
    for (std::size_t m = 0; m < builder.menus.size(); ++m) {
        for (const auto& item : builder.menus[m].items) {
            if (item.record.action != ItemAction::view) continue;
            SCOPED_TRACE("menu " + std::to_string(m + 1) + ", " + std::string(item.record.normal_label.text()));
            check(builder.range_of(*item.screen).value(), item.record.framed != 0);
        }
    }
}

}  // namespace
}  // namespace demo
