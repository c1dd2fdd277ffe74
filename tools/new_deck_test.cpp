#include "tools/new_deck.h"

#include <gtest/gtest.h>

#include <sstream>

#include "authoring/manifest.h"
#include "console/keyboard.h"
#include "player/driver.h"
#include "testing/presentation_fixture.h"
#include "tools/exit_status.h"
#include "tools/textdeck_make.h"

namespace tools {
namespace {

using testing_support::read_file;
using testing_support::TemporaryDirectory;
namespace keys = console::keys;

// The command's status, what it wrote to standard output and to standard error.
struct Written {
    int status = 0;
    std::ostringstream out;
    std::ostringstream err;
};

void run(Written& run, const std::vector<std::string>& arguments) {
    run.status = textdeck_make(arguments, run.out, run.err);
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Whether some frame showed `text` from column 1 of a row.
bool shown(const headless::HeadlessFrontEnd& front_end, std::string_view text, int row) {
    for (const auto& frame : front_end.frames()) {
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = frame.display.text_page[(row - 1) * 160 + i * 2] == static_cast<std::uint8_t>(text[i]);
        if (same) return true;
    }
    return false;
}

TEST(NewDeck, WritesADeckThatBuildsWithoutAWarningAndPlays) {
    TemporaryDirectory directory;
    const std::filesystem::path deck = directory.path() / "deck";
    Written written;
    run(written, {"new", deck.string()});
    ASSERT_EQ(written.status, exit_status::success) << written.err.str();
    EXPECT_EQ(written.err.str(), "");
    EXPECT_NE(written.out.str().find("textdeck-make build " + (deck / "presentation.toml").string() + " -o "),
              std::string::npos);
    for (const char* name : {"presentation.toml", "menu.ans", "about.txt", "formats.txt"})
        EXPECT_TRUE(std::filesystem::is_regular_file(deck / name)) << name;

    const authoring::ManifestBuild read = authoring::read_manifest(deck / "presentation.toml");
    EXPECT_TRUE(read.errors.empty());
    EXPECT_TRUE(read.warnings.empty());
    // Art drawn in iCE colours, which most art of today is, shows as drawn.
    ASSERT_TRUE(read.presentation);
    EXPECT_NE(read.presentation->header.bright_background, 0);
    Written built;
    run(built, {"build", (deck / "presentation.toml").string(), "-o", (deck / "DECK.DAT").string()});
    ASSERT_EQ(built.status, exit_status::success) << built.err.str();
    EXPECT_EQ(built.err.str(), "");  // no warning of the manifest's, nor of inspect's about the file
    Written inspected;
    run(inspected, {"inspect", (deck / "DECK.DAT").string()});
    EXPECT_EQ(inspected.status, exit_status::success) << inspected.out.str();

    // Every item of both menus, chosen from the first, ten virtual seconds apart; then quit.
    testing_support::PresentationFixture f;
    f.write(read_file(deck / "DECK.DAT"), "DECK.DAT");
    f.bind("DECK.DAT");
    std::uint64_t at_us = 0;
    const auto press = [&](console::KeyStroke key) { f.t.front_end.type(key, at_us += 10'000'000); };
    const auto choose = [&](int item) {
        press(keys::home);
        for (int down = 0; down < item; ++down) press(keys::down);
        press(keys::enter);
    };
    choose(0);  // About this deck
    for (const auto key : {keys::end, keys::home, keys::escape}) press(key);
    choose(1);  // More
    choose(0);  // Art formats
    for (const auto key : {keys::page_down, keys::escape}) press(key);
    choose(1);  // Back
    choose(2);  // Quit
    EXPECT_NO_THROW(player::run_player(f.t.machine, f.player));
    EXPECT_EQ(f.t.front_end.pending_keys(), 0u);
    EXPECT_TRUE(shown(f.t.front_end, "\xC9\xCD\xCD", 1));                      // the menu's art
    EXPECT_TRUE(shown(f.t.front_end, " About this deck", 1));                  // about.txt
    EXPECT_TRUE(shown(f.t.front_end, " Art formats", 1));                      // formats.txt
    EXPECT_TRUE(shown(f.t.front_end, " textdeck-make inspect DECK.DAT", 25));  // about.txt's end
}

TEST(NewDeck, WritesOnlyIntoANewOrEmptyDirectory) {
    TemporaryDirectory directory;
    Written empty;
    run(empty, {"new", directory.path().string()});
    EXPECT_EQ(empty.status, exit_status::success);

    Written again;
    run(again, {"new", directory.path().string()});
    EXPECT_EQ(again.status, exit_status::failed);
    EXPECT_EQ(again.err.str(), "textdeck-make: " + directory.path().string() +
                                   " is not empty: new writes a presentation only into a new or an empty directory\n");
    EXPECT_EQ(again.out.str(), "");

    const std::filesystem::path other = directory.path() / "other";
    std::filesystem::create_directory(other);
    testing_support::write_file(other / "mine.txt", std::vector<std::uint8_t>{'m'});
    Written holding;
    run(holding, {"new", other.string()});
    EXPECT_EQ(holding.status, exit_status::failed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other), std::filesystem::directory_iterator()), 1);

    Written file;
    run(file, {"new", (other / "mine.txt").string()});
    EXPECT_EQ(file.status, exit_status::failed);
    EXPECT_EQ(file.err.str(), "textdeck-make: " + (other / "mine.txt").string() + " is not a directory\n");
    Written bare;
    run(bare, {"new"});
    EXPECT_EQ(bare.status, exit_status::usage);
}

// The README's first manifest is the one a new deck starts from.
TEST(NewDeck, IsTheReadmesFirstManifest) {
    const std::string readme = text_of(read_file(TEXTDECK_README));
    const std::string opening = "```toml\n";
    const std::size_t start = readme.find(opening);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("```", start + opening.size());
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(start + opening.size(), end - start - opening.size()), text_of(starter_deck()[0].bytes));
}

}  // namespace
}  // namespace tools
