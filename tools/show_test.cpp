#include "tools/show.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/art_viewer.h"
#include "authoring/sauce.h"
#include "console/keyboard.h"
#include "testing/presentation_fixture.h"

namespace tools {
namespace {

using testing_support::PresentationFixture;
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

// Writes what show makes of the art into the current directory as ART.ANS.
void write_shown(const std::vector<std::uint8_t>& art) {
    write_file("ART.ANS", art);
    std::vector<std::string> warnings;
    const posix::Result<std::vector<std::uint8_t>> presentation = show_presentation("ART.ANS", warnings);
    ASSERT_TRUE(presentation) << presentation.problem();
    write_file("ART.ANS", presentation.value());
}

TEST(ShowArt, BackgroundsAreBrightWhileArtWithICEColoursIsShown) {
    for (const bool ice_colours : {false, true}) {
        PresentationFixture f;
        write_shown(numbered_art(3, ice_colours));
        f.t.front_end.type(keys::escape);
        app::view_art(f.t.machine, "ART.ANS");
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

TEST(ShowArt, ViewsFromATemporaryDirectoryAndLeavesOnlyTheExportsBehind) {
    testing_support::TemporaryDirectory directory;
    std::filesystem::create_directory(directory.path() / "here");
    std::filesystem::create_directory(directory.path() / "tmp");
    write_file(directory.path() / "here" / "copy", std::vector<std::uint8_t>{'m'});
    ::setenv("TMPDIR", (directory.path() / "tmp").c_str(), 1);
    ::setenv("TEXTDECK_DISPLAY", "terminal", 1);
    // In the child: what it was given and where, then exports, one of them a name taken here.
    const ArtViewer viewer = [](const std::string& name) {
        const std::filesystem::path in = std::filesystem::current_path();
        const std::string display = std::getenv("TEXTDECK_DISPLAY");
        const std::string seen =
            name + " " + display + " " + in.string() + " " + std::to_string(std::filesystem::file_size(name));
        write_file("seen", std::vector<std::uint8_t>(seen.begin(), seen.end()));
        write_file("copy", std::vector<std::uint8_t>{'x'});
        return 7;
    };
    std::ostringstream err;
    const auto ended = [&] {
        testing_support::CurrentDirectory here(directory.path() / "here");
        return show_art(std::vector<std::uint8_t>(30, 1), "TITLE.ANS", true, err, viewer);
    }();
    ::unsetenv("TEXTDECK_DISPLAY");
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(ended) << ended.problem();
    EXPECT_EQ(ended.value().status, 7);
    EXPECT_EQ(err.str(), "warning: the export copy is lost: a file of that name is in the current directory\n");
    const std::vector<std::uint8_t> seen = testing_support::read_file(directory.path() / "here" / "seen");
    EXPECT_TRUE(std::string(seen.begin(), seen.end())
                    .starts_with("TITLE.ANS window " + (directory.path() / "tmp" / "textdeck-show-").string()));
    EXPECT_TRUE(std::string(seen.begin(), seen.end()).ends_with(" 30"));
    EXPECT_EQ(testing_support::read_file(directory.path() / "here" / "copy"), std::vector<std::uint8_t>{'m'});
    EXPECT_TRUE(std::filesystem::is_empty(directory.path() / "tmp"));
}

TEST(ShowArt, RunsThePlayerAsItsViewer) {
    testing_support::TemporaryDirectory directory;
    testing_support::CurrentDirectory here(directory.path());
    const std::string script = "#!/bin/sh\nprintf '%s|' \"$@\" >arguments\nexit 5\n";
    write_file("player", std::vector<std::uint8_t>(script.begin(), script.end()));
    std::filesystem::permissions("player", std::filesystem::perms::owner_all);
    ::setenv("TMPDIR", directory.path().c_str(), 1);
    std::ostringstream err;
    const auto ended =
        show_art(std::vector<std::uint8_t>(30, 1), "TITLE.ANS", false, err, player_viewer(directory.path() / "player"));
    const auto missing = show_art(std::vector<std::uint8_t>(30, 1), "TITLE.ANS", false, err,
                                  player_viewer(directory.path() / "missing"));
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(ended) << ended.problem();
    EXPECT_EQ(ended.value().status, 5);
    const std::vector<std::uint8_t> arguments = testing_support::read_file("arguments");  // moved here as an export
    EXPECT_EQ(std::string(arguments.begin(), arguments.end()), "--view-art|TITLE.ANS|");
    ASSERT_TRUE(missing) << missing.problem();
    EXPECT_EQ(missing.value().status, 127);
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
    EXPECT_EQ(shown_name_of("some/where/ART.ANS"), "ART.ANS");
    EXPECT_EQ(shown_name_of("a-rather-long-art-file-name.ans"), "show.dat");
}

}  // namespace
}  // namespace tools
