#include "tools/show.h"

#include <gtest/gtest.h>

#include <numeric>

#include "authoring/sauce.h"
#include "console/keyboard.h"
#include "player/driver.h"
#include "testing/presentation_fixture.h"

namespace tools {
namespace {

using testing_support::PresentationFixture;
using testing_support::shown_lines;
using testing_support::write_file;
namespace keys = console::keys;

// ANSI art of `lines` lines, "L<n>" each, with a SAUCE record saying whether it has iCE colours.
std::vector<std::uint8_t> numbered_art(int lines, bool ice_colours) {
    std::string text;
    for (int n = 1; n <= lines; ++n) text += "L" + std::to_string(n) + "\r\n";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    authoring::Sauce sauce;
    sauce.data_type = authoring::Sauce::character_art;
    sauce.file_type = 1;
    sauce.width = 80;
    sauce.ice_colours = ice_colours;
    const std::vector<std::uint8_t> suffix = authoring::sauce_suffix(sauce);
    bytes.insert(bytes.end(), suffix.begin(), suffix.end());
    return bytes;
}

std::vector<int> lines_from(int first) {
    std::vector<int> lines(25);
    std::iota(lines.begin(), lines.end(), first);
    return lines;
}

struct ShowTest : ::testing::Test {
    PresentationFixture f;

    // Plays what show makes of the art on the headless machine, pressing keys_pressed.
    void play(const std::vector<std::uint8_t>& art, std::initializer_list<console::KeyStroke> keys_pressed) {
        write_file("ART.ANS", art);
        std::vector<std::string> warnings;
        const posix::Result<std::vector<std::uint8_t>> presentation = show_presentation("ART.ANS", warnings);
        ASSERT_TRUE(presentation) << presentation.problem();
        EXPECT_EQ(shown_name_of("some/where/ART.ANS"), "ART.ANS");
        f.write(presentation.value(), "ART.ANS");
        f.bind("ART.ANS");
        for (const auto& key : keys_pressed) f.t.front_end.type(key);
        player::run_player(f.t.machine, f.player);
    }
};

TEST_F(ShowTest, TheArtComesFirstScrollsAndEscLeavesItForAMenuThatEscQuits) {
    play(numbered_art(40, false), {keys::page_down, keys::up, keys::escape, keys::escape});
    std::vector<std::vector<int>> tops;
    for (const auto& frame : f.t.front_end.frames()) {
        const std::vector<int> shown = shown_lines(frame.display.text_page, 1, 25);
        if (shown.front() != 0 && (tops.empty() || tops.back() != shown)) tops.push_back(shown);
    }
    // The first page, the last (lines 16 to 40), one line up; then the art is gone.
    EXPECT_EQ(tops, (std::vector<std::vector<int>>{lines_from(1), lines_from(16), lines_from(15)}));
    EXPECT_EQ(shown_lines(f.t.machine, 1, 25), std::vector<int>(25, 0));
}

TEST(ShowArt, BackgroundsAreBrightWhileArtWithICEColoursIsShown) {
    for (const bool ice_colours : {false, true}) {
        PresentationFixture f;
        write_file("ART.ANS", numbered_art(3, ice_colours));
        std::vector<std::string> warnings;
        const auto presentation = show_presentation("ART.ANS", warnings);
        ASSERT_TRUE(presentation) << presentation.problem();
        f.write(presentation.value(), "ART.ANS");
        f.bind("ART.ANS");
        f.t.front_end.type(keys::escape);
        f.t.front_end.type(keys::escape);
        player::run_player(f.t.machine, f.player);
        int art_frames = 0;
        for (const auto& frame : f.t.front_end.frames()) {
            if (frame.display.text_page[0] != 'L') continue;
            ++art_frames;
            EXPECT_EQ(frame.display.bright_background, ice_colours);
        }
        EXPECT_GT(art_frames, 0);
        EXPECT_FALSE(f.t.machine.display.bright_background);  // given back at the end
    }
}

TEST(ShowPresentation, NamesWhatItCannotShow) {
    testing_support::TemporaryDirectory directory;
    write_file(directory.path() / "art.xb", std::vector<std::uint8_t>(10, 'x'));
    write_file(directory.path() / "notes.doc", std::vector<std::uint8_t>(10, 'x'));
    write_file(directory.path() / "empty.ans", std::vector<std::uint8_t>{});
    const std::pair<std::string, std::string> cases[] = {
        {"notes.doc", "notes.doc: its extension names no art format (bin, ans"},
        {"art.xb", "art.xb cannot be read as xb: "},
        {"missing.ans", "No such file"},
        {"empty.ans", "empty.ans: it draws no line"},
    };
    for (const auto& [name, problem] : cases) {
        std::vector<std::string> warnings;
        const auto presentation = show_presentation(directory.path() / name, warnings);
        ASSERT_FALSE(presentation) << name;
        EXPECT_NE(presentation.problem().find(problem), std::string::npos) << presentation.problem();
    }
}

TEST(ShownName, IsTheArtsFileNameWhenAPlayerCanBeBoundToIt) {
    EXPECT_EQ(shown_name_of("screens/title.ans"), "title.ans");
    EXPECT_EQ(shown_name_of("a-rather-long-art-file-name.ans"), "show.dat");
}

}  // namespace
}  // namespace tools
