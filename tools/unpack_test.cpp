#include "tools/unpack.h"

#include <gtest/gtest.h>

#include <functional>

#include "authoring/manifest.h"
#include "authoring/record_encoder.h"
#include "console/keyboard.h"
#include "console/program_end.h"
#include "player/byte_order.h"
#include "player/loader.h"
#include "player/navigator.h"
#include "testing/presentation_fixture.h"

namespace tools {
namespace {

using authoring::bounded;
using authoring::make_item;
using authoring::MenuSpec;
using authoring::PresentationBuilder;
using player::ItemAction;
using testing_support::numbered_screen;
using testing_support::read_file;
using testing_support::TemporaryDirectory;

// Unpacks the file into a directory and builds the manifest found there again.
std::vector<std::uint8_t> unpack_and_build(const std::vector<std::uint8_t>& file, const TemporaryDirectory& directory) {
    testing_support::write_file(directory.path() / "DECK.DAT", file);
    const posix::Result<std::size_t> unpacked =
        unpack_file(directory.path() / "DECK.DAT", directory.path() / "unpacked");
    EXPECT_TRUE(unpacked.ok()) << unpacked.problem();
    const authoring::ManifestBuild rebuilt =
        authoring::read_manifest(directory.path() / "unpacked" / "presentation.toml");
    const std::vector<std::uint8_t> manifest = read_file(directory.path() / "unpacked" / "presentation.toml");
    EXPECT_TRUE(rebuilt.errors.empty()) << (rebuilt.errors.empty() ? "" : rebuilt.errors.front()) << "\n"
                                        << std::string(manifest.begin(), manifest.end());
    return rebuilt.presentation ? rebuilt.presentation->build().value() : std::vector<std::uint8_t>{};
}

PresentationBuilder ordinary_presentation() {
    PresentationBuilder builder;
    builder.header.bright_background = 1;
    builder.header.fade_delay = 5;
    builder.header.frame.first_text_row = 3;
    builder.header.frame.bar_length = 12;
    builder.header.frame.bar_filled = bounded<10>("|14\xDB");
    builder.frame_screen = builder.add_screen(authoring::text_screen({"\xC9\xCD\xBB frame"}, 0x1E));
    builder.intro_screen = builder.add_screen(numbered_screen(30));
    builder.header.intro_item.auto_scroll = 1;
    MenuSpec main;
    main.record.menu_number = 1;
    main.record.parent_menu = 1;
    main.record.fade_on_enter = 1;
    main.background = builder.add_screen(authoring::text_screen({"Main menu \x01\x02"}, 0x17));
    const auto shared = builder.add_screen(numbered_screen(60));
    main.items.push_back({make_item(ItemAction::view, "|07 One \x10", "|B1|15 One", 4, 5), shared});
    main.items.back().record.title = bounded<40>("Title \"quoted\" \\ back");
    main.items.back().record.framed = 1;
    main.items.push_back({make_item(ItemAction::view, "|07 Same", "|15 Same", 4, 6), shared});
    main.items.push_back({make_item(ItemAction::open_menu, "More", "MORE", 4, 7), {}});
    main.items.back().record.screen = {2, 0};
    main.items.push_back({make_item(ItemAction::quit, "Quit", "QUIT", 4, 8), {}});
    MenuSpec more;
    more.record.menu_number = 2;
    more.record.parent_menu = 1;
    more.items.push_back({make_item(ItemAction::back, "Back", "BACK", 4, 5), {}});
    builder.menus = {main, more};
    return builder;
}

TEST(Unpack, BuildingTheUnpackedManifestGivesBackTheSameFile) {
    TemporaryDirectory directory;
    const auto file = ordinary_presentation().build().value();
    EXPECT_EQ(unpack_and_build(file, directory), file);
    // One screen file per distinct range: the shared one once.
    std::size_t screens = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path() / "unpacked")) {
        screens += entry.path().extension() == ".bin";
    }
    EXPECT_EQ(screens, 4U);
}

TEST(Unpack, OddStoredValuesSurviveTheRoundTrip) {
    PresentationBuilder builder = ordinary_presentation();
    builder.first_byte = 0xAB;
    builder.header.unused[3] = 0x55;
    builder.header.menu_wrap = 7;  // any non-zero flag
    builder.header.frame.first_text_row = 0;
    builder.header.exit_item.normal_label = bounded<40>("never shown");
    builder.header.exit_item.screen = {1000000, 1000400};  // outside the file
    MenuSpec& main = builder.menus[0];
    main.stored_slots.emplace();
    (*main.stored_slots)[17] = 0x99;
    main.items[0].record.unused = 4;
    main.items[0].record.normal_label.length = 45;       // above the capacity
    main.items[1].record.subtitle.characters[39] = 'z';  // a byte past the length
    main.items[1].record.selected_label = bounded<40>(std::string("\0\xFF", 2));
    main.items[2].record.screen = {0x7F000002, 9};  // open_menu with stray bytes
    main.items[3].record.action = static_cast<ItemAction>(9);
    main.items[3].record.screen = {5, 2};       // end before start
    builder.menus[1].record.parent_menu = 200;  // names no menu
    builder.menus[1].record.menu_number = 77;
    builder.menus[1].items[0].record.fade_after = 3;

    TemporaryDirectory directory;
    const auto file = builder.build().value();
    const auto rebuilt = unpack_and_build(file, directory);
    EXPECT_EQ(rebuilt, file);
}

// Ranges that share bytes share one screen file, and keep their numbers.
TEST(Unpack, OverlappingRangesKeepTheirPlaces) {
    PresentationBuilder builder = ordinary_presentation();
    const auto file_without = builder.build().value();
    auto file = file_without;
    // The second item's screen starts inside the first's: lines 11..60 of the same image.
    const std::size_t first_item = 1 + 484 + 1032;
    const std::int32_t start = player::read_i32_le(file, first_item);
    player::write_i32_le(file, first_item + 179, start + 10 * 160);

    TemporaryDirectory directory;
    const auto rebuilt = unpack_and_build(file, directory);
    ASSERT_FALSE(rebuilt.empty());
    const std::size_t records_end = ordinary_presentation().records_size();
    for (std::size_t offset = 0; offset < records_end; ++offset) {
        if (offset >= first_item + 179 && offset < first_item + 179 + 8) continue;  // the moved range
        ASSERT_EQ(rebuilt[offset], file[offset]) << offset;
    }
    const std::int32_t moved = player::read_i32_le(rebuilt, first_item + 179);
    const std::int32_t moved_end = player::read_i32_le(rebuilt, first_item + 179 + 4);
    ASSERT_EQ(moved_end - moved, 50 * 160);
    EXPECT_TRUE(std::equal(rebuilt.begin() + moved, rebuilt.begin() + moved_end, file.begin() + start + 1600));
    EXPECT_EQ(rebuilt, file);
    const std::vector<std::uint8_t> manifest = read_file(directory.path() / "unpacked" / "presentation.toml");
    EXPECT_NE(std::string(manifest.begin(), manifest.end())
                  .find("screen = { file = \"screen-004.bin\", offset = 8564, start = 10164, end = 18164 }"),
              std::string::npos);
}

// What the player shows after the keys, and how it ends: its stop's status, 0 when it quits,
// -1 when it waits for a key the script does not hold.
struct Playback {
    int status = -1;
    console::TextPage page{};
    bool operator==(const Playback&) const = default;
};

Playback play(const std::vector<std::uint8_t>& file, const std::vector<console::KeyStroke>& keys) {
    testing_support::PresentationFixture f;
    f.write(file);
    for (const console::KeyStroke& key : keys) f.t.front_end.type(key);
    Playback playback;
    try {
        player::load_presentation(f.t.machine, f.player);
        player::run_menu(f.t.machine, f.player);
        playback.status = 0;
    } catch (const console::ProgramEnd& end) {
        playback.status = end.status;
    } catch (const headless::ScriptEnded&) {}
    playback.page = f.t.machine.display.text_page;
    return playback;
}

// In the ordinary presentation the records end at 3444; the screens follow: the frame
// 3444..3604, the intro 3604..8404, the background 8404..8564 and the screen items 1 and 2 of
// the first menu share, 8564..18164, the end of the file. Item 1 of the first menu is at 1517,
// item 2 at 1696, the back item of the second menu at 3265.
constexpr std::size_t first_item = 1517;
constexpr std::size_t second_item = 1696;
constexpr std::size_t back_item = 3265;
constexpr std::size_t exit_item = 267;

void set_range(std::vector<std::uint8_t>& file, std::size_t at, std::int32_t start, std::int32_t end) {
    player::write_i32_le(file, at, start);
    player::write_i32_le(file, at + 4, end);
}

// Ranges that run past the end of the file, beside a range that overlaps another: the file
// comes back as it was, no longer, so that they still run past its end.
void reach_past_the_end(std::vector<std::uint8_t>& file) {
    const auto size = static_cast<std::int32_t>(file.size());
    const std::int32_t shared = player::read_i32_le(file, first_item);
    set_range(file, exit_item, shared + 1600, size);         // lines 11..60 of the shared screen
    set_range(file, second_item, size - 4000, size + 1600);  // its last page, and 10 lines past the end
    set_range(file, back_item, size + 100, size + 500);      // wholly past the end
}

TEST(Unpack, OddFilesComeBackByteForByteAndPlayTheSame) {
    namespace keys = console::keys;
    struct Case {
        const char* name;
        std::function<void(PresentationBuilder&)> change;
        std::function<void(std::vector<std::uint8_t>&)> patch;
        std::vector<console::KeyStroke> keys;
        int status;
    };
    const Case cases[] = {
        {"a background longer than a page",
         [](PresentationBuilder& b) { b.menus[0].background = b.add_screen(numbered_screen(30)); },
         {},
         {},
         -1},
        {"a frame longer than a page",
         [](PresentationBuilder& b) { b.frame_screen = b.add_screen(numbered_screen(26)); },
         {},
         {keys::enter},
         -1},
        {"a quit item's screen",
         [](PresentationBuilder& b) { b.menus[0].items[3].screen = b.add_screen(numbered_screen(3)); },
         {},
         {keys::end, keys::enter},
         0},
        {"labels off the page",
         [](PresentationBuilder& b) {
             b.menus[0].items[0].record.column = 90;
             b.menus[0].items[1].record.row = 0;
             b.menus[0].items[2].record.column = 0;
             b.menus[0].items[2].record.row = 200;
         },
         {},
         {},
         -1},
        {"the last page of a range past the end", {}, reach_past_the_end, {keys::down, keys::enter}, -1},
        {"reading past the end", {}, reach_past_the_end, {keys::down, keys::enter, keys::down}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresentationBuilder builder = ordinary_presentation();
        if (c.change) c.change(builder);
        std::vector<std::uint8_t> file = builder.build().value();
        if (c.patch) c.patch(file);
        TemporaryDirectory directory;
        const std::vector<std::uint8_t> rebuilt = unpack_and_build(file, directory);
        // A screen the change left without a range is not unpacked; the records and every byte
        // a range reads come back.
        const auto records_end = static_cast<std::ptrdiff_t>(builder.records_size());
        ASSERT_GE(rebuilt.size(), builder.records_size());
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + records_end, rebuilt.begin()));
        if (!c.change) {
            EXPECT_EQ(rebuilt, file);
        }
        const Playback played = play(file, c.keys);
        EXPECT_EQ(played.status, c.status);
        EXPECT_TRUE(play(rebuilt, c.keys) == played);
    }
}

TEST(Unpack, AFileEndingInsideItsRecordsCannotBeUnpacked) {
    auto file = ordinary_presentation().build().value();
    file.resize(2000);
    EXPECT_NE(unpack_presentation(file).problem().find("ends inside item 3 of menu 1"), std::string::npos);
    file.resize(100);
    EXPECT_NE(unpack_presentation(file).problem().find("too short"), std::string::npos);
}

}  // namespace
}  // namespace tools
