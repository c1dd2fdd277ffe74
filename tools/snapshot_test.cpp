#include "tools/snapshot.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "console/keyboard.h"
#include "player/driver.h"
#include "raster/image_scale.h"
#include "testing/presentation_fixture.h"

namespace tools {
namespace {

using authoring::make_item;
using player::ItemAction;
using testing_support::PresentationFixture;
using testing_support::text_at;
namespace keys = console::keys;

// A PSF 1 font whose glyph g has g in every row.
std::vector<std::uint8_t> numbered_font() {
    std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, 0x10};
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

// A menu with a background, a screen of 60 numbered lines ("L1".."L60"), a screen of a part
// line, and quit.
authoring::PresentationBuilder deck() {
    authoring::PresentationBuilder builder;
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.background = builder.add_screen(authoring::text_screen({"MENU"}, 0x1E));
    menu.items.push_back(
        {make_item(ItemAction::view, "long", "LONG", 1, 3), builder.add_screen(testing_support::numbered_screen(60))});
    menu.items.push_back(
        {make_item(ItemAction::view, "part", "PART", 1, 4), builder.add_screen({'P', 0x4F, 'Q', 0x4F})});
    menu.items.push_back({make_item(ItemAction::quit, "quit", "QUIT", 1, 5), {}});
    builder.menus.push_back(menu);
    return builder;
}

struct SnapshotTest : ::testing::Test {
    PresentationFixture f;
    std::filesystem::path font_path = f.directory.path() / "font.psf";
    raster::Font font;

    void SetUp() override {
        testing_support::write_file(font_path, numbered_font());
        font = raster::read_font_file(font_path).value();
        std::filesystem::create_directory(f.directory.path() / "decks");
        testing_support::write_file(f.directory.path() / "decks" / "DECK.DAT", deck().build().value());
    }
    SnapshotRequest request(std::vector<console::KeyStroke> keys_pressed) const {
        SnapshotRequest made;
        made.presentation = f.directory.path() / "decks" / "DECK.DAT";
        made.keys = std::move(keys_pressed);
        made.font = font_path;
        return made;
    }
    // What the player shows on a machine of the test's own after the same keys.
    console::Display shown_after(std::initializer_list<console::KeyStroke> keys_pressed) {
        f.write(deck().build().value());
        for (const auto& key : keys_pressed) f.t.front_end.type(key);
        EXPECT_THROW(player::run_presentation(f.t.machine, f.player), headless::ScriptEnded);
        return f.t.machine.display;
    }
};

TEST_F(SnapshotTest, PicturesTheDisplayOnceTheKeysAreUsedUp) {
    const console::Display shown = shown_after({keys::enter, keys::page_down});
    EXPECT_EQ(text_at(f.t.machine, 1, 1, 3), "L26");
    const posix::Result<raster::Image> image = snapshot_image(request({keys::enter, keys::page_down}));
    ASSERT_TRUE(image) << image.problem();
    EXPECT_EQ(image.value().rgba, raster::render(shown, font, 0).rgba);
    EXPECT_NE(image.value().rgba, snapshot_image(request({keys::enter})).value().rgba);
}

TEST_F(SnapshotTest, WholePicturesTheScreenOnViewAtItsFullLength) {
    const console::Display shown = shown_after({keys::enter});
    const authoring::ScreenImage lines = testing_support::numbered_screen(60);
    SnapshotRequest whole = request({keys::enter, keys::page_down});
    whole.whole = true;
    const posix::Result<raster::Image> image = snapshot_image(whole);
    ASSERT_TRUE(image) << image.problem();
    EXPECT_EQ(image.value().height, 60 * 16);
    EXPECT_EQ(image.value().rgba, raster::render_lines(lines, shown, font, 0).rgba);

    // A part line is filled out with the blanks of a cleared page.
    whole.keys = {keys::down, keys::enter};
    const posix::Result<raster::Image> part = snapshot_image(whole);
    ASSERT_TRUE(part) << part.problem();
    authoring::ScreenImage line = authoring::text_screen({"PQ"}, 0x07);
    line[1] = 0x4F;
    line[3] = 0x4F;
    EXPECT_EQ(part.value().rgba, raster::render_lines(line, shown, font, 0).rgba);

    whole.keys = {keys::down};
    EXPECT_EQ(snapshot_image(whole).problem(),
              "--whole pictures the screen on view, but the keys end where no screen is shown");
}

TEST_F(SnapshotTest, ScaleThenAspect) {
    const raster::Image plain = snapshot_image(request({})).value();
    SnapshotRequest enlarged = request({});
    enlarged.scale = 2;
    enlarged.aspect = true;
    const posix::Result<raster::Image> image = snapshot_image(enlarged);
    ASSERT_TRUE(image) << image.problem();
    EXPECT_EQ(image.value().width, 1440);
    EXPECT_EQ(image.value().height, 1080);
    EXPECT_EQ(image.value().rgba, raster::stretched_to_four_by_three(raster::scaled(plain, 2)).rgba);
}

TEST_F(SnapshotTest, PlaysInThePresentationsDirectory) {
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(snapshot_image(request({keys::enter, {'b', 48}})));
    EXPECT_TRUE(std::filesystem::exists(f.directory.path() / "decks" / "DECK1.bin"));
    EXPECT_EQ(std::filesystem::current_path(), before);
}

// A name too long for the presentation plays under its shortened form, and the export named
// after that still lands beside the file, with the pictures the same as under a short name.
TEST_F(SnapshotTest, ALongNamePlaysShortenedAndItsExportsLandBesideTheFile) {
    const auto decks = f.directory.path() / "decks";
    std::filesystem::copy_file(decks / "DECK.DAT", decks / "a-rather-long-presentation-name.DAT");
    SnapshotRequest long_named = request({keys::enter, {'b', 48}});
    long_named.presentation = decks / "a-rather-long-presentation-name.DAT";
    const posix::Result<raster::Image> image = snapshot_image(long_named);
    ASSERT_TRUE(image) << image.problem();
    EXPECT_EQ(image.value().rgba, snapshot_image(request({keys::enter, {'b', 48}})).value().rgba);
    EXPECT_EQ(testing_support::read_file(decks / "a-rather-long-pr1.bin"),
              testing_support::read_file(decks / "DECK1.bin"));
    // A link planted at the export's name is not written through.
    const testing_support::TemporaryDirectory elsewhere;
    testing_support::write_file(elsewhere.path() / "victim", std::vector<std::uint8_t>(3, 'v'));
    std::filesystem::remove(decks / "a-rather-long-pr1.bin");
    std::filesystem::create_symlink(elsewhere.path() / "victim", decks / "a-rather-long-pr1.bin");
    EXPECT_FALSE(snapshot_image(long_named));
    EXPECT_EQ(testing_support::read_file(elsewhere.path() / "victim"), std::vector<std::uint8_t>(3, 'v'));
}

TEST_F(SnapshotTest, AStopIsAProblemWithItsLine) {
    testing_support::write_file(f.directory.path() / "decks" / "DECK.DAT", std::vector<std::uint8_t>(100, 1));
    const posix::Result<raster::Image> image = snapshot_image(request({}));
    ASSERT_FALSE(image);
    EXPECT_EQ(image.problem(), "the presentation stopped with status 100: (100) - Disk read error!");
}

// An export that outgrows what the disk takes stops the player with its plain line, after the
// menu was drawn. The file size limit stands in for a full disk (SIGXFSZ ignored, a write past it
// fails with EFBIG).
TEST_F(SnapshotTest, APlainStopIsAProblemWithThePlayersOwnLine) {
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const posix::Result<raster::Image> image = snapshot_image(request({keys::enter, {'b', 48}}));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.problem().rfind("the presentation stopped with status 101: Runtime error 101 at ", 0), 0U)
        << image.problem();
    // "Runtime error 101 at SSSS:OOOO." and nothing after it
    EXPECT_EQ(image.problem().size(), std::string_view("the presentation stopped with status 101: ").size() + 31);
    EXPECT_EQ(image.problem().back(), '.');
}

TEST(SnapshotKeys, NamesBetweenBlanks) {
    const posix::Result<std::vector<console::KeyStroke>> parsed = parse_key_names("  Down Down\tEnter\nPgDn b B  ");
    ASSERT_TRUE(parsed) << parsed.problem();
    EXPECT_EQ(parsed.value(), (std::vector<console::KeyStroke>{
                                  keys::down, keys::down, keys::enter, keys::page_down, {'b', 48}, {'B', 48}}));
    EXPECT_TRUE(parse_key_names("").value().empty());
    EXPECT_EQ(parse_key_names("Down Bee").problem(),
              "no key is named \"Bee\"; keys are Up Down Left Right Home End PgUp PgDn Enter Esc F1 Space or a single "
              "character such as B");
}

}  // namespace
}  // namespace tools
