#include "tools/built_file_warnings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "authoring/presentation_builder.h"
#include "testing/presentation_fixture.h"
#include "tools/inspect.h"
#include "tools/inspect_findings.h"
#include "tools/textdeck_make.h"
#include "tools/unpack.h"

namespace tools {
namespace {

using testing_support::TemporaryDirectory;
using testing_support::write_file;

struct BuiltFileWarningsTest : ::testing::Test {
    TemporaryDirectory directory;
    std::filesystem::path manifest = directory.path() / "deck.toml";

    void SetUp() override {
        const auto sized = [&](const char* name, std::uintmax_t size) {
            write_file(directory.path() / name, {});
            std::filesystem::resize_file(directory.path() / name, size);
        };
        sized("long.bin", 4160);
        sized("deep.bin", 65536 * 160);
    }

    // The warnings build gives the manifest's file, each checked to be one that inspect gives.
    std::vector<std::string> build_warnings(const std::string& text) {
        const authoring::ManifestBuild read = authoring::read_manifest_text(text, manifest);
        EXPECT_TRUE(read.errors.empty()) << read.errors.front();
        if (!read.presentation) return {};
        const std::vector<std::uint8_t> file = read.presentation->build().value();
        const std::vector<std::string> warnings = built_file_warnings(read, file);
        std::ostringstream inspected;
        EXPECT_EQ(inspect_presentation(file, inspected), static_cast<int>(warnings.size())) << inspected.str();
        for (const Finding& finding : presentation_findings(file))
            EXPECT_NE(inspected.str().find(finding.text), std::string::npos) << finding.text;
        return warnings;
    }
};

TEST_F(BuiltFileWarningsTest, BuildWarnsOfWhatInspectFindsAtTheManifestsLines) {
    const std::string at = manifest.string();
    const std::string quit = "[[menus.items]]\naction = \"quit\"\ncolumn = 1\nrow = 1\n";
    const std::string placed = "column = 1\nrow = 1\n";
    struct Case {
        const char* name;
        std::string manifest;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"a flawless manifest", "[[menus]]\n" + quit, {}},
        {"no menus",
         "fade_delay = 1\n",
         {at + ": menus: menu_count is 0: the player starts at menu 1, which is not there"}},
        {"a menu with no items",
         "[[menus]]\n" + quit + "[[menus]]\nname = \"empty\"\n",
         {at + ":6: menus[2]: menu 2 has no items"}},
        {"an open_menu toward no menu",
         "[[menus]]\n[[menus.items]]\naction = \"open_menu\"\nscreen = { start = 5, end = 0 }\n" + placed,
         {at + ":2: menus[1].items[1].target: target_menu 5 is outside 1..1"}},
        {"a parent that is no menu",
         "[[menus]]\nparent = { stored = 9 }\n" + quit,
         {at + ":2: menus[1].parent: parent_menu 9 is outside 1..1"}},
        {"labels off the page",
         "[[menus]]\n[[menus.items]]\ncolumn = { stored = 90 }\nrow = 5\naction = \"quit\"\n"
         "[[menus.items]]\ncolumn = 3\nrow = { stored = 0 }\naction = \"quit\"\n",
         {at + ":3: menus[1].items[1].column: the label at column 90, row 5 starts right of the page (columns "
               "1..80): the player drops its first character and draws the rest from column 1 of row 6",
          at + ":8: menus[1].items[2].row: the label at column 3, row 0 starts above the page (rows 1..25): the "
               "player draws nothing of it there; only what runs past column 80 or follows a |NL reaches the page, "
               "from column 1 of row 1"}},
        {"a stored label longer than it holds",
         "[[menus]]\n[[menus.items]]\naction = \"quit\"\nlabel = { raw = \"2D" + std::string(80, '0') + "\" }\n" +
             placed,
         {at + ":4: menus[1].items[1].label: normal_label has the length byte 45, above its capacity of 40",
          at + ":2: menus[1].items[1].selected_label: selected_label has the length byte 45, above its capacity of "
               "40"}},
        {"a framed screen with the text window off the page",
         "[frame]\nfirst_text_row = 0\n[[menus]]\n[[menus.items]]\nframed = true\nscreen = { text = \"x\" }\n" + placed,
         {at + ":2: frame.first_text_row: first_text_row 0 is outside 1..24"}},
        {"no framed screen: the frame is not used", "[frame]\nfirst_text_row = 0\n[[menus]]\n" + quit, {}},
        {"an item given no position starts at column 0, row 0",
         "[[menus]]\n[[menus.items]]\naction = \"quit\"\n",
         {at + ":2: menus[1].items[1].column: the label at column 0, row 0 starts above the page (rows 1..25): the "
               "player draws nothing of it there; only what runs past column 80 or follows a |NL reaches the page, "
               "from column 1 of row 1"}},
        {"a background longer than a page, placed",
         "[[menus]]\nbackground = { file = \"long.bin\", offset = 5000 }\n" + quit,
         {at + ":2: menus[1].background: background is 4160 bytes, longer than one page (4000 bytes)"}},
        {"a screen longer than the viewer scrolls, placed",
         "[[menus]]\n[[menus.items]]\nscreen = { file = \"deep.bin\", offset = 4000 }\n" + placed,
         {at + ":3: menus[1].items[1].screen: screen has 65536 lines, more than the viewer counts (65535)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build_warnings(c.manifest), c.warnings);
    }
}

// Unpacked and built again, a file whose frame no screen uses gives no warning about it.
TEST_F(BuiltFileWarningsTest, AnUnpackedFileWithoutAFrameBuildsWithoutWarnings) {
    authoring::PresentationBuilder builder;
    authoring::MenuSpec menu;
    menu.record.menu_number = menu.record.parent_menu = 1;
    menu.items.push_back({authoring::make_item(player::ItemAction::view, "Notes", "Notes", 5, 5),
                          builder.add_screen(authoring::text_screen({"notes"}, 0x07))});
    menu.items.push_back({authoring::make_item(player::ItemAction::quit, "Quit", "Quit", 5, 6), {}});
    builder.menus.push_back(menu);
    ASSERT_EQ(builder.header.frame.first_text_row, 0);
    write_file(directory.path() / "DECK.DAT", builder.build().value());
    ASSERT_TRUE(unpack_file(directory.path() / "DECK.DAT", directory.path() / "unpacked"));

    std::ostringstream out;
    std::ostringstream err;
    const int status = textdeck_make({"build", (directory.path() / "unpacked" / "presentation.toml").string(), "-o",
                                      (directory.path() / "AGAIN.DAT").string()},
                                     out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST_F(BuiltFileWarningsTest, TheBuildCommandPrintsThemAndStillWrites) {
    const std::string text = "[[menus]]\n[[menus.items]]\naction = \"quit\"\ncolumn = 1\nrow = 1\n[[menus]]\n";
    write_file(manifest, std::vector<std::uint8_t>(text.begin(), text.end()));
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        textdeck_make({"build", manifest.string(), "-o", (directory.path() / "DECK.DAT").string()}, out, err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.str(), "warning: " + manifest.string() + ":6: menus[2]: menu 2 has no items\n");
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "DECK.DAT"));
}

// play, snapshot and web refuse a file whose name cannot be bound: build writes it, but says so.
TEST_F(BuiltFileWarningsTest, BuildWarnsOfAnOutputNameNoPlayerCanBeBoundTo) {
    const std::string text = "[[menus]]\n[[menus.items]]\naction = \"quit\"\ncolumn = 1\nrow = 1\n";
    write_file(manifest, std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::filesystem::path output = directory.path() / "a-rather-long-presentation.dat";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(textdeck_make({"build", manifest.string(), "-o", output.string()}, out, err), 0);
    EXPECT_EQ(err.str(), "warning: " + output.string() +
                             ": no player can be bound to this name, so play, snapshot and web refuse the file: "
                             "the presentation's name \"a-rather-long-presentation.dat\" is 30 characters long; a "
                             "player holds at most 20 (rename the file, or copy it to a shorter name)\n");
    EXPECT_TRUE(std::filesystem::exists(output));
    EXPECT_EQ(unbindable_name_warning(directory.path() / "DECK.DAT"), std::nullopt);
}

}  // namespace
}  // namespace tools
