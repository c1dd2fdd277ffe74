#include "authoring/manifest.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "authoring/sauce.h"
#include "console/screen_geometry.h"
#include "player/byte_order.h"
#include "player/records.h"
#include "testing/presentation_fixture.h"

namespace authoring {
namespace {

using player::ItemAction;
using testing_support::TemporaryDirectory;
using testing_support::write_file;

struct ManifestTest : ::testing::Test {
    TemporaryDirectory directory;
    std::filesystem::path manifest = directory.path() / "deck.toml";

    void SetUp() override {
        write_file(directory.path() / "page.bin", ScreenImage(4000, 'p'));
        write_file(directory.path() / "long.bin", ScreenImage(4160, 'l'));
        const std::string text = "first line\nsecond line\n";
        write_file(directory.path() / "notes.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
        const std::string art = "\x1b[1;31mA\x1b[0mB";
        write_file(directory.path() / "art.ans", std::vector<std::uint8_t>(art.begin(), art.end()));
    }
    ManifestBuild read(const std::string& text) { return read_manifest_text(text, manifest); }
};

constexpr const char* good_manifest = R"(
bright_background = true
menu_wrap = 1
fade_delay = 6
reveal_delay = 40

[frame]
screen = "page.bin"
first_text_row = 4
title_column = 3
title_row = 2
bar_length = 20
bar_filled = "|14█"
bar_empty = "|08░"

[intro]
screen = { text = "Welcome", attribute = 0x1F }
fade_after = true

[[menus]]
name = "main"
background = "page.bin"
fade_on_enter = true

[[menus.items]]
label = "|07 Notes"
selected_label = "|B1|15»Notes"
column = 10
row = 8
screen = "notes.txt"
title = "The notes"
framed = true

[[menus.items]]
label = "Art"
column = 10
row = 9
action = "view"
screen = { file = "art.ans", ice_colours = true }

[[menus.items]]
label = "More"
action = "open_menu"
target = "more"

[[menus]]
name = "more"
parent = "main"

[[menus.items]]
label = "Back"
action = "back"
)";

TEST_F(ManifestTest, AGoodManifestDescribesTheWholePresentation) {
    const ManifestBuild result = read(good_manifest);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_TRUE(result.presentation);
    const PresentationBuilder& deck = *result.presentation;
    EXPECT_EQ(deck.header.bright_background, 1);
    EXPECT_EQ(deck.header.menu_wrap, 1);
    EXPECT_EQ(deck.header.fade_delay, 6);
    EXPECT_EQ(deck.header.reveal_delay, 40);
    EXPECT_EQ(deck.header.frame.first_text_row, 4);
    EXPECT_EQ(deck.header.frame.bar_filled.text(), "|14\xDB");  // CP437 full block
    EXPECT_EQ(deck.header.frame.bar_empty.text(), "|08\xB0");
    EXPECT_EQ(deck.header.intro_item.fade_after, 1);
    ASSERT_TRUE(deck.intro_screen);
    EXPECT_EQ(deck.screen(*deck.intro_screen)[0], 'W');
    EXPECT_EQ(deck.screen(*deck.intro_screen)[1], 0x1F);

    ASSERT_EQ(deck.menus.size(), 2U);
    const MenuSpec& main = deck.menus[0];
    EXPECT_EQ(main.record.menu_number, 1);
    EXPECT_EQ(main.record.parent_menu, 1);
    EXPECT_EQ(main.record.fade_on_enter, 1);
    ASSERT_EQ(main.items.size(), 3U);
    EXPECT_EQ(main.items[0].record.normal_label.text(), "|07 Notes");
    EXPECT_EQ(main.items[0].record.selected_label.text(), "|B1|15\xAFNotes");
    EXPECT_EQ(main.items[0].record.framed, 1);
    EXPECT_EQ(main.items[0].record.title.text(), "The notes");
    EXPECT_EQ(deck.screen(*main.items[0].screen).size(), 320U);
    EXPECT_EQ(main.items[1].record.selected_label.text(), "Art");  // the label when no other is given
    EXPECT_EQ(main.items[2].record.action, ItemAction::open_menu);
    EXPECT_EQ(main.items[2].record.target_menu(), 2);
    EXPECT_EQ(deck.menus[1].record.parent_menu, 1);
    EXPECT_EQ(deck.menus[1].items[0].record.action, ItemAction::back);
    // One file used twice is stored once.
    EXPECT_EQ(deck.frame_screen, std::optional<ScreenId>(0));
    EXPECT_EQ(main.background, std::optional<ScreenId>(0));
    EXPECT_EQ(deck.screen_count(), 4U);
}

TEST_F(ManifestTest, MistakesNameTheFileTheLineAndTheField) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string file = manifest.string();
    const Case cases[] = {
        {"colour = 3\n", file + ":1: colour: unknown key"},
        {"[frame]\nbar_colour = 3\n", file + ":2: frame.bar_colour: unknown key"},
        {"fade_delay = 300\n", ":1: fade_delay: must lie in 0..255"},
        {"menu_wrap = \"yes\"\n", ":1: menu_wrap: must be true, false or a number"},
        {"[[menus]]\n[[menus.items]]\nlabel = \"" + std::string(41, 'x') + "\"\n",
         ":3: menus[1].items[1].label: is 41 characters long; it holds at most 40"},
        {"[frame]\nbar_filled = \"12345678901\"\n", ":2: frame.bar_filled: is 11 characters long; it holds at most 10"},
        {"[[menus]]\nbackground = \"missing.bin\"\n", ":2: menus[1].background: cannot read the screen file"},
        {"[[menus]]\nbackground = \"long.bin\"\n",
         ":2: menus[1].background: is 26 lines (4160 bytes) long; it covers one page"},
        {"[frame]\nscreen = \"long.bin\"\n", ":2: frame.screen: is 26 lines"},
        {"[[menus]]\n[[menus.items]]\nscreen = \"long.bin\"\n[[menus]]\nbackground = \"long.bin\"\n",
         ":5: menus[2].background: is 26 lines"},
        {"[[menus]]\nbackground = { file = \"page.bin\", start = 1, end = 2 }\n",
         ":2: menus[1].background: a stored range is { start = N, end = M }, alone or with the file and offset"},
        {"[[menus]]\nbackground = \"picture.png\"\n",
         "menus[1].background: \"picture.png\" is no screen file: use .txt or an art format's extension (bin, ans, "
         "asc, pcb, avt, tnd, xb, adf, idf), or name its format (format = \"ans\")"},
        {"[[menus]]\n[[menus.items]]\naction = \"open_menu\"\ntarget = \"nowhere\"\n",
         ":4: menus[1].items[1].target: \"nowhere\" names no menu"},
        {"[[menus]]\n[[menus.items]]\naction = \"open_menu\"\ntarget = 2\n",
         ":4: menus[1].items[1].target: 2 names no menu"},
        {"[[menus]]\nparent = \"up\"\n", ":2: menus[1].parent: \"up\" names no menu"},
        {"[[menus]]\n[[menus.items]]\naction = \"open_menu\"\n", "menus[1].items[1].target: an open_menu item needs"},
        {"[[menus]]\n[[menus.items]]\ntarget = 1\n", ":3: menus[1].items[1].target: only an open_menu item"},
        {"[[menus]]\n[[menus.items]]\naction = \"jump\"\n", ":3: menus[1].items[1].action: \"jump\" is none of"},
        {"[[menus]]\nname = \"a\"\n[[menus]]\nname = \"a\"\n", ":4: menus[2].name: \"a\" names two menus"},
        {"[[menus]]\n[[menus.items]]\nlabel = \"smile \xF0\x9F\x98\x80\"\n", ":3: menus[1].items[1].label:"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"notes.txt\", text = \"x\" }\n",
         "menus[1].items[1].screen: give the screen as a file or as text"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", attribute = 7 }\n",
         "attribute is for .txt screens"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", ice_colours = true }\n",
         ":3: menus[1].items[1].screen: ice_colours is for ANSI-like art: ans, pcb, avt and tnd screens"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", format = \"gif\" }\n",
         ":3: menus[1].items[1].screen.format: must be one of txt, bin, ans, asc, pcb, avt, tnd, xb, adf, idf"},
        {"[[menus]]\n[[menus.items]]\nscreen = { text = \"x\", format = \"ans\" }\n",
         ":3: menus[1].items[1].screen.format: is for screen files; inline text is text"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", format = \"xb\" }\n",
         ":3: menus[1].items[1].screen: page.bin cannot be read as xb: it does not start as XBin files do"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", width = 0 }\n",
         ":3: menus[1].items[1].screen.width: must be a width in cells 1..510"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", width = 511 }\n",
         ":3: menus[1].items[1].screen.width: must be a width in cells 1..510"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"art.ans\", width = 40 }\n",
         ":3: menus[1].items[1].screen: width is for .bin screens; other formats give their own"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"notes.txt\", width = 40 }\n",
         ":3: menus[1].items[1].screen: width is for .bin screens"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", width = 40, offset = 5000 }\n",
         ":3: menus[1].items[1].screen: width is for .bin screens read as art; one placed at its offset keeps"},
        {"[[menus]]\n[[menus.items]]\nscreen = { text = \"x\", width = 40 }\n",
         ":3: menus[1].items[1].screen.width: is for .bin screen files; inline text is text"},
        {"[[menus]]\n[[menus.items]]\nscreen = { file = \"page.bin\", offset = 10 }\n",
         "menus[1].items[1].screen.offset: lies inside the records"},
        {"[[menus]]\n[[menus.items]]\ncolumn = 81\nrow = 5\n",
         ":3: menus[1].items[1].column: the label at column 81, row 5 starts right of the page"},
        {"[[menus]]\n[[menus.items]]\ncolumn = 10\nrow = 26\n",
         ":4: menus[1].items[1].row: the label at column 10, row 26 starts below the page"},
        {"[[menus]]\n[[menus.items]]\ncolumn = 10\n",
         ":3: menus[1].items[1].row: the label at column 10, row 0 starts above the page"},
        {"[[menus]]\n[[menus.items]]\ncolumn = { stored = \"x\" }\n",
         ":3: menus[1].items[1].column.stored: must be a number 0..255"},
        {"[[menus]]\n[[menus.items]]\nrow = { saved = 3 }\n",
         ":3: menus[1].items[1].row: a stored position is { stored = N } alone"},
        {"fade_delay = \n", ":1: TOML syntax:"},
        {"menus = 3\n", ":1: menus: must be an array of tables"},
    };
    for (const Case& c : cases) {
        const ManifestBuild result = read(c.text);
        EXPECT_FALSE(result.presentation) << c.text;
        ASSERT_FALSE(result.errors.empty()) << c.text;
        EXPECT_NE(result.errors.front().find(c.message), std::string::npos)
            << "manifest:\n"
            << c.text << "gave: " << result.errors.front() << "\nwanted: " << c.message;
    }
}

// Offsets are signed 32-bit: a screen that would end past 2^31 - 1 has no range.
TEST_F(ManifestTest, ScreensMustEndWithinTheLargestFile) {
    const std::string file = manifest.string();
    const ManifestBuild placed =
        read("[[menus]]\n[[menus.items]]\nscreen = { file = \"notes.txt\", offset = 2147483600 }\n");
    EXPECT_FALSE(placed.presentation);
    EXPECT_EQ(placed.errors,
              std::vector<std::string>{file + ":3: menus[1].items[1].screen.offset: the screen would take bytes "
                                              "2147483600..2147483919, and its range would end at 2147483920, "
                                              "past 2147483647, the largest offset a presentation file can hold"});

    // Screens laid out after one placed at the very end do not fit either.
    const ManifestBuild after = read(
        "[frame]\nscreen = { file = \"notes.txt\", offset = 2147483327 }\n"
        "[[menus]]\nbackground = \"page.bin\"\n");
    ASSERT_EQ(after.errors.size(), 1U);
    EXPECT_NE(after.errors[0].find(":4: menus[1].background: the screen would take bytes 2147483647..2147487646"),
              std::string::npos)
        << after.errors[0];

    // A screen that ends exactly there fits.
    const ManifestBuild last = read("[frame]\nscreen = { file = \"notes.txt\", offset = 2147483327 }\n");
    ASSERT_TRUE(last.errors.empty()) << last.errors.front();
    EXPECT_EQ(last.presentation->range_of(0), (player::ScreenRange{2147483327, 2147483647}));
}

// The parser descends once a level: nesting tens of thousands deep is told, not a crash.
TEST_F(ManifestTest, NestingFarDeeperThanAManifestNeedsIsAMistake) {
    const auto repeated = [](const std::string& part, std::size_t times) {
        std::string text;
        for (std::size_t n = 0; n < times; ++n) text += part;
        return text;
    };
    const std::size_t deep = 40000;
    const std::string key = "a" + repeated(".a", deep - 1);
    const std::string texts[] = {
        "fade_delay = 1\n" + key + " = 1\n",
        "fade_delay = 1\n[" + key + "]\n",
        "fade_delay = 1\nx = " + repeated("{ a = ", deep) + "1" + repeated(" }", deep) + "\n",
        "fade_delay = 1\nx = " + repeated("[", deep) + repeated("]", deep) + "\n",
    };
    for (const std::string& text : texts) {
        const ManifestBuild result = read(text);
        EXPECT_EQ(result.errors, std::vector<std::string>{manifest.string() +
                                                          ":2: TOML nesting: the keys, tables and arrays here nest "
                                                          "more than 100 deep; a manifest needs 4 at most"})
            << text.substr(0, 40);
    }
    EXPECT_TRUE(read("fade_delay = 1\n" + repeated("[[menus]]\n", 255)).errors.empty());
}

// However a file is named, by other spellings of its path or through links, it is imported
// once and stored once.
TEST_F(ManifestTest, AFileIsImportedOnceWhateverNamesIt) {
    std::filesystem::create_symlink("art.ans", directory.path() / "link.ans");
    std::filesystem::create_hard_link(directory.path() / "art.ans", directory.path() / "other.ans");
    std::string text = "[[menus]]\n";
    const std::string names[] = {"art.ans",  "./art.ans", "././art.ans",
                                 "link.ans", "other.ans", (directory.path() / "art.ans").string()};
    for (const std::string& name : names) text += "[[menus.items]]\nscreen = \"" + name + "\"\n";
    text += "[[menus.items]]\nscreen = { file = \"art.ans\", ice_colours = true }\n";  // read otherwise
    const ManifestBuild result = read(text);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const PresentationBuilder& deck = *result.presentation;
    EXPECT_EQ(deck.screen_count(), 2U);
    const std::vector<ItemSpec>& items = deck.menus[0].items;
    for (std::size_t k = 0; k < std::size(names); ++k) EXPECT_EQ(items[k].screen, 0U) << names[k];
    EXPECT_EQ(items.back().screen, 1U);
}

// Screens are laid out as they are read: past the first that cannot fit, no file is read.
TEST_F(ManifestTest, ReadingStopsAtTheFirstScreenPastTheLargestFile) {
    const ManifestBuild result = read(
        "[frame]\nscreen = { file = \"notes.txt\", offset = 2147483327 }\n"
        "[[menus]]\nbackground = \"page.bin\"\n[[menus.items]]\nscreen = \"missing.bin\"\n"
        "[[menus.items]]\nscreen = \"page.bin\"\n");
    EXPECT_EQ(result.errors,
              std::vector<std::string>{manifest.string() +
                                       ":4: menus[1].background: the screen would take bytes 2147483647..2147487646 "
                                       "at the earliest, and its range would end past 2147483647, the largest "
                                       "offset a presentation file can hold; no screen named after it is read"});
}

TEST_F(ManifestTest, OnlyTheFirstHundredMistakesAreKept) {
    std::string text;
    for (int n = 0; n < 250; ++n) text += "key" + std::to_string(n) + " = 1\n";
    const ManifestBuild result = read(text);
    ASSERT_EQ(result.errors.size(), 100U);
    EXPECT_EQ(result.errors_left_out, 150U);
}

// A screen file beyond the manifest's directory is read with a warning naming it; the
// system's files are refused. Names are shown with their control characters escaped.
TEST_F(ManifestTest, ScreenFilesOutsideTheManifestsDirectoryAreToldOf) {
    const std::filesystem::path home = directory.path() / "deck";
    std::filesystem::create_directory(home);
    write_file(home / "inside.txt", std::vector<std::uint8_t>{'x'});
    write_file(directory.path() / "\x1b[2J.txt", std::vector<std::uint8_t>{'x'});
    std::filesystem::create_symlink("../notes.txt", home / "link.txt");
    const std::string real = std::filesystem::canonical(directory.path()).string();
    const std::string outside = ", outside the manifest's directory " + real + "/deck";
    struct Case {
        std::string file;
        std::string warning;  // empty when there is none
        std::string error;    // empty when there is none
    };
    const Case cases[] = {
        {"inside.txt", "", ""},
        {"./../deck/inside.txt", "", ""},
        {"../notes.txt", "\"../notes.txt\" is " + real + "/notes.txt" + outside, ""},
        {"link.txt", "\"link.txt\" is " + real + "/notes.txt" + outside, ""},
        {real + "/notes.txt", "\"" + real + "/notes.txt\" is " + real + "/notes.txt" + outside, ""},
        {"../\\u001b[2J.txt", "\"../⟨1B⟩[2J.txt\" is " + real + "/⟨1B⟩[2J.txt" + outside, ""},
        {"/proc/self/environ", "", ", a file of the system under /proc, not a screen"},
        {"/sys/kernel/notes.txt", "", ", a file of the system under /sys, not a screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ManifestBuild result =
            read_manifest_text("[[menus]]\n[[menus.items]]\nscreen = \"" + c.file + "\"\n", home / "deck.toml");
        const std::string at = (home / "deck.toml").string() + ":3: menus[1].items[1].screen: ";
        EXPECT_EQ(result.warnings,
                  c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{at + c.warning});
        if (c.error.empty()) {
            EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        } else {
            ASSERT_EQ(result.errors.size(), 1U);
            EXPECT_EQ(result.errors[0].rfind(at + "\"" + c.file + "\" is /", 0), 0U) << result.errors[0];
            EXPECT_NE(result.errors[0].find(c.error), std::string::npos) << result.errors[0];
        }
    }
}

// A file may hold a label off the page; in its stored form it is kept (build warns of it, as
// inspect does of the file: tools/built_file_warnings_test.cpp).
TEST_F(ManifestTest, StoredPositionsOffThePageAreKept) {
    const ManifestBuild result = read(
        "[intro]\ncolumn = 0\nrow = 99\n"  // not a label the player draws
        "[[menus]]\n[[menus.items]]\ncolumn = { stored = 90 }\nrow = 5\n"
        "[[menus.items]]\ncolumn = 3\nrow = { stored = 0 }\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    EXPECT_TRUE(result.warnings.empty());
    const PresentationBuilder& deck = *result.presentation;
    EXPECT_EQ(deck.header.intro_item.row, 99);
    EXPECT_EQ(deck.menus[0].items[0].record.column, 90);
    EXPECT_EQ(deck.menus[0].items[1].record.row, 0);
}

// Files named in a manifest are read only when they are regular files of a size their kind may
// have: nothing waits on a FIFO, and nothing endless or huge is read whole.
TEST_F(ManifestTest, ScreenFilesAreReadOnlyWhenTheyAreFilesOfASaneSize) {
    const auto sized = [&](const char* name, std::uintmax_t size) {
        write_file(directory.path() / name, {});
        std::filesystem::resize_file(directory.path() / name, size);
    };
    sized("longest.bin", 65535 * 160 + 159);
    sized("longer.bin", 65535 * 160 + 160);
    sized("larger.txt", (16 << 20) + 1);
    sized("placed.bin", 1000);
    ASSERT_EQ(::mkfifo((directory.path() / "fifo.ans").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", directory.path() / "zero.bin");
    std::filesystem::create_directory(directory.path() / "folder.txt");
    const std::string at = directory.path().string() + "/";
    struct Case {
        std::string screen;
        std::string message;  // empty when the file is read
    };
    const Case cases[] = {
        {"\"longest.bin\"", ""},
        {"\"longer.bin\"", "cannot read the screen file " + at +
                               "longer.bin: is larger than 10485759 bytes, the most a screen can be (65535 lines and "
                               "a part of one)"},
        {"\"larger.txt\"", "cannot read the screen file " + at +
                               "larger.txt: is larger than 16777216 bytes, the most an art or text screen file can be "
                               "(16 MiB, more than art or text is ever likely to need)"},
        {"{ file = \"placed.bin\", offset = 2147482647 }", ""},
        {"{ file = \"placed.bin\", offset = 2147482648 }",
         "cannot read the screen file " + at +
             "placed.bin: is larger than 999 bytes, the most a screen at offset 2147482648 can be (all that fits in "
             "a presentation file after it)"},
        {"\"fifo.ans\"", "cannot read the screen file " + at + "fifo.ans: is a FIFO, not a regular file"},
        {"\"zero.bin\"", "cannot read the screen file " + at + "zero.bin: is a character device, not a regular file"},
        {"\"folder.txt\"", "cannot read the screen file " + at + "folder.txt: is a directory, not a regular file"},
    };
    for (const Case& c : cases) {
        const ManifestBuild result = read("[[menus]]\n[[menus.items]]\nscreen = " + c.screen + "\n");
        const std::vector<std::string> expected =
            c.message.empty()
                ? std::vector<std::string>{}
                : std::vector<std::string>{manifest.string() + ":3: menus[1].items[1].screen: " + c.message};
        EXPECT_EQ(result.errors, expected) << c.screen;
    }
    // Only an unpacked file holds a screen longer than the viewer scrolls (build warns of it).
    sized("deep.bin", 65536 * 160);
    const ManifestBuild deep = read("[[menus]]\n[[menus.items]]\nscreen = { file = \"deep.bin\", offset = 4000 }\n");
    EXPECT_TRUE(deep.errors.empty());
}

TEST_F(ManifestTest, TheManifestIsReadOnlyWhenItIsAFileOfASaneSize) {
    write_file(manifest, {});
    std::filesystem::resize_file(manifest, (64 << 20) + 1);
    EXPECT_EQ(read_manifest(manifest).errors,
              std::vector<std::string>{manifest.string() +
                                       ": cannot read the manifest: is larger than 67108864 bytes, the most a "
                                       "manifest can be (the largest that unpack writes is about 51 MB)"});
    const std::filesystem::path fifo = directory.path() / "fifo.toml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_manifest(fifo).errors,
              std::vector<std::string>{fifo.string() + ": cannot read the manifest: is a FIFO, not a regular file"});
}

// Forms of unpacked files: screens keep their places, and ranges their stored numbers.
TEST_F(ManifestTest, UnpackedFilesKeepTheirScreensInPlace) {
    const ManifestBuild result = read(
        "[[menus]]\nbackground = { file = \"long.bin\", offset = 5000 }\n"
        "[[menus.items]]\ncolumn = 1\nrow = 1\n"
        "screen = { file = \"long.bin\", offset = 5000, start = 5160, end = 9000000 }\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    EXPECT_TRUE(result.warnings.empty());  // a longer page is the built file's, and build's, to tell
    const PresentationBuilder& deck = *result.presentation;
    ASSERT_EQ(deck.screen_count(), 1U);
    EXPECT_EQ(deck.menus[0].items[0].screen, std::nullopt);
    EXPECT_EQ(deck.menus[0].items[0].record.screen, (player::ScreenRange{5160, 9000000}));
    const auto file = deck.build().value();
    ASSERT_EQ(file.size(), 5000U + 4160);  // not grown to the stored range's end
    EXPECT_EQ(file[5000], 'l');
    EXPECT_EQ(player::read_i32_le(file, 485 + 3), 5000);
}

// Art of any format, by its extension or by the format named for it.
TEST_F(ManifestTest, ScreensOfEveryFormat) {
    const auto write = [&](const char* name, std::string_view bytes) {
        write_file(directory.path() / name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    };
    write("box.ans", "\xC9\xCD\xBB");
    write("box-utf8.ans", "╔═╗");
    write("box.asc", "\xC9\xCD\xBB");
    write("box.xb", std::string_view("XBIN\x1A\x03\x00\x01\x00\x10\x00\xC9\x07\xCD\x07\xBB\x07", 17));
    write("box.dat", std::string_view("XBIN\x1A\x03\x00\x01\x00\x10\x00\xC9\x07\xCD\x07\xBB\x07", 17));
    write("box.pcb", "@X07\xC9\xCD\xBB");
    const std::vector<std::string> screens = {
        "\"box.ans\"",
        "\"box-utf8.ans\"",
        "\"box.asc\"",
        "\"box.xb\"",
        "{ file = \"box.dat\", format = \"xb\" }",
        "{ file = \"box.pcb\", format = \"PCB\" }",
    };
    std::string text;
    for (const std::string& screen : screens) text += "[[menus]]\nbackground = " + screen + "\n";
    const ManifestBuild result = read(text);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const PresentationBuilder& deck = *result.presentation;
    for (std::size_t m = 0; m < screens.size(); ++m) {
        const ScreenImage& image = deck.screen(*deck.menus[m].background);
        ASSERT_EQ(image.size(), 160U) << screens[m];
        EXPECT_EQ(image[0], 0xC9) << screens[m];
        EXPECT_EQ(image[2], 0xCD) << screens[m];
        EXPECT_EQ(image[4], 0xBB) << screens[m];
    }
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{manifest.string() +
                                       ":4: menus[2].background: box-utf8.ans: the art is read as UTF-8 (it is valid "
                                       "UTF-8, every character has a code page 437 form)"});
}

// A .bin screen's rows are as wide as its width says; wider than the page, they are cut there.
TEST_F(ManifestTest, BinScreensTakeTheirWidth) {
    ScreenImage cells;
    for (int n = 0; n < 160; ++n) cells.insert(cells.end(), {static_cast<std::uint8_t>(n < 40 ? 'a' : 'b'), 0x1E});
    write_file(directory.path() / "wide.bin", cells);
    const ManifestBuild result = read(
        "[[menus]]\n[[menus.items]]\nscreen = \"wide.bin\"\n[[menus.items]]\nscreen = { file = \"wide.bin\", width = "
        "40 "
        "}\n[[menus.items]]\nscreen = { file = \"wide.bin\", width = 160 }\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const PresentationBuilder& deck = *result.presentation;
    const auto screen = [&](std::size_t item) { return deck.screen(*deck.menus[0].items[item].screen); };
    EXPECT_EQ(screen(0), cells);  // byte for byte, 80 cells a line
    ASSERT_EQ(screen(1).size(), 4 * console::line_bytes);
    EXPECT_EQ(screen(1)[0], 'a');
    EXPECT_EQ(screen(1)[78], 'a');
    EXPECT_EQ(screen(1)[80], ' ');  // column 41, past the row
    EXPECT_EQ(screen(1)[160], 'b');
    ASSERT_EQ(screen(2).size(), console::line_bytes);
    EXPECT_EQ(screen(2)[158], 'b');
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{manifest.string() +
                                       ":7: menus[1].items[3].screen: wide.bin: the art is 160 columns wide; what "
                                       "lies past column 80 is dropped"});
}

// Art drawn with bright backgrounds, shown where bit 7 blinks, is told at the screen that
// shows it; art that draws no cell with bit 7 set, or sets it to blink, is not.
TEST_F(ManifestTest, BrightBackgroundArtInABlinkingPresentationIsAWarning) {
    const auto with_flag = [](std::vector<std::uint8_t> cells) {
        Sauce sauce;
        sauce.data_type = Sauce::binary_text;
        sauce.width = 80;
        sauce.ice_colours = true;
        const std::vector<std::uint8_t> suffix = sauce_suffix(sauce);
        cells.insert(cells.end(), suffix.begin(), suffix.end());
        return cells;
    };
    write_file(directory.path() / "ice.bin", with_flag({'X', 0x9C}));
    write_file(directory.path() / "calm.bin", with_flag({'X', 0x1C}));
    const std::string blink = "\x1b[5mX";
    write_file(directory.path() / "blink.ans", std::vector<std::uint8_t>(blink.begin(), blink.end()));
    const std::string screens =
        "[[menus]]\nbackground = \"ice.bin\"\n[[menus.items]]\nscreen = { file = \"blink.ans\", ice_colours = true "
        "}\n[[menus.items]]\nscreen = \"blink.ans\"\n[[menus.items]]\nscreen = \"calm.bin\"\n"
        "[[menus.items]]\nscreen = \"ice.bin\"\n";
    const std::string shown =
        " draws attribute bit 7 as a bright background (iCE colours), but this presentation shows it as blinking on a "
        "dark background; bright_background = true shows the art as drawn";
    const ManifestBuild blinking = read(screens);
    ASSERT_TRUE(blinking.errors.empty()) << blinking.errors.front();
    EXPECT_EQ(blinking.warnings,
              (std::vector<std::string>{manifest.string() + ":2: menus[1].background: ice.bin" + shown,
                                        manifest.string() + ":4: menus[1].items[1].screen: blink.ans" + shown}));
    const ManifestBuild bright = read("bright_background = true\n" + screens);
    ASSERT_TRUE(bright.errors.empty()) << bright.errors.front();
    EXPECT_EQ(bright.warnings, std::vector<std::string>{});
}

// A text file's mistakes are told where they are: its line and column, once for the file.
TEST_F(ManifestTest, TextFileMistakesNameTheFileTheLineAndTheColumn) {
    std::string about = "About\n\nThe deck\n";
    for (int arrow = 0; arrow < 60; ++arrow) about += arrow == 0 ? std::string(52, '.') + "⇒" : "⇒";
    about += "\n" + std::string(90, 'w') + "\n" + std::string(85, 'w') + "\n";
    write_file(directory.path() / "about.txt", std::vector<std::uint8_t>(about.begin(), about.end()));
    const std::string at = (directory.path() / "about.txt").string();
    const ManifestBuild result = read("[[menus]]\n[[menus.items]]\nscreen = \"about.txt\"\n");
    EXPECT_EQ(result.errors, std::vector<std::string>{at + ":4:53: \"⇒\" (U+21D2) has no code page 437 form; 59 more "
                                                           "characters in the text cannot be stored"});
    EXPECT_EQ(result.warnings, std::vector<std::string>{at + ":4: the line is 112 columns wide; it is cut at column "
                                                             "80; 2 more lines of the text are cut"});
    // Inline text has no lines of its own in the manifest: the field is named.
    const ManifestBuild inline_text = read("[intro]\nscreen = { text = \"a€b€\" }\n");
    EXPECT_EQ(inline_text.errors,
              std::vector<std::string>{manifest.string() + ":2: intro.screen: line 1, column 2: \"€\" (U+20AC) has no "
                                                           "code page 437 form; 1 more character in the text cannot "
                                                           "be stored"});
}

// What is amiss in the built records is told at the line of the field that set it.
TEST_F(ManifestTest, FieldsOfTheRecordsAreLocatedAtTheirLines) {
    const ManifestBuild result = read(
        "fade_delay = 1\n[frame]\nfirst_text_row = 0\n[[menus]]\nname = \"a\"\n"
        "[[menus]]\n[[menus.items]]\nlabel = \"x\"\n[[menus.items]]\n\nscreen = { text = \"y\" }\n");
    ASSERT_TRUE(result.locate);
    const std::string file = manifest.string();
    const std::pair<const char*, std::string> cases[] = {
        {"frame.first_text_row", file + ":3: frame.first_text_row: "},
        {"frame.screen", file + ":2: frame.screen: "},  // the table that would hold it
        {"menus[1]", file + ":4: menus[1]: "},
        {"menus[2].items[1].label", file + ":8: menus[2].items[1].label: "},
        {"menus[2].items[2].screen", file + ":11: menus[2].items[2].screen: "},
        {"menus[2].items[2].target", file + ":9: menus[2].items[2].target: "},
        {"menus[3].background", file + ":4: menus[3].background: "},
        {"intro.screen", file + ": intro.screen: "},
    };
    for (const auto& [field, where] : cases) EXPECT_EQ(result.locate(field), where);
}

TEST_F(ManifestTest, TooManyMenusOrItems) {
    std::string menus;
    for (int m = 0; m < 256; ++m) menus += "[[menus]]\n";
    EXPECT_NE(read(menus).errors.at(0).find("256 menus; a presentation holds at most 255"), std::string::npos);
    std::string items = "[[menus]]\n";
    for (int k = 0; k < 256; ++k) items += "[[menus.items]]\n";
    EXPECT_NE(read(items).errors.at(0).find("256 items; a menu holds at most 255"), std::string::npos);
}

TEST_F(ManifestTest, EveryMistakeIsReportedNotOnlyTheFirst) {
    const ManifestBuild result = read("colour = 1\n[[menus]]\nbackground = \"missing.bin\"\nsize = 2\n");
    EXPECT_EQ(result.errors.size(), 3U);
}

TEST_F(ManifestTest, StoredFormsKeepEveryByte) {
    const std::string raw_label = "{ raw = \"05" + std::string(80, 'a') + "\" }";
    const ManifestBuild result = read("first_byte = 171\nheader_unused = \"" + std::string(162, '0') + "ee\"\n" +
                                      "[frame]\nfirst_text_row = 0\n"
                                      "[[menus]]\nnumber = 9\nslots = \"" +
                                      std::string(2038, '0') +
                                      "ff\"\n"
                                      "[[menus.items]]\nlabel = " +
                                      raw_label +
                                      "\naction = 7\nunused = 3\n"
                                      "screen = { start = -5, end = 70000 }\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    // first_text_row 0 is not worth a warning: no screen is framed, so the frame is never used.
    EXPECT_TRUE(result.warnings.empty());
    const PresentationBuilder& deck = *result.presentation;
    EXPECT_EQ(deck.first_byte, 171);
    EXPECT_EQ(deck.header.unused[81], 0xEE);
    EXPECT_EQ(deck.menus[0].record.menu_number, 9);
    EXPECT_EQ(deck.menus[0].record.parent_menu, 9);
    EXPECT_EQ((*deck.menus[0].stored_slots)[1019], 0xFF);
    const player::ItemRecord& item = deck.menus[0].items[0].record;
    EXPECT_EQ(item.normal_label.length, 5);
    EXPECT_EQ(item.normal_label.characters[39], static_cast<char>(0xAA));
    EXPECT_EQ(static_cast<int>(item.action), 7);
    EXPECT_EQ(item.unused, 3);
    EXPECT_EQ(item.screen, (player::ScreenRange{-5, 70000}));
    const auto file = deck.build().value();
    EXPECT_EQ(file[485 + 12 + 1019], 0xFF);
}

}  // namespace
}  // namespace authoring
