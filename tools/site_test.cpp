/*
 * Runs write_site on real files in a temporary directory and checks what it leaves on disk. The
 * fixture holds an input folder with a font, the path of a site not yet created, and a small fake
 * player that counts its calls. A test builds presentations with `deck`, places them with `add`,
 * and passes a `request` to `written`, which checks the progress calls and returns the
 * presentations left out. Expected thumbnails are computed through the snapshot and scaling
 * functions, so no reference images are stored.
 */
#include "tools/site.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <atomic>

#include "authoring/presentation_builder.h"
#include "raster/image_scale.h"
#include "testing/presentation_fixture.h"
#include "tools/site_pages.h"
#include "tools/snapshot.h"

namespace tools {
namespace {

using authoring::make_item;
using player::ItemAction;
using testing_support::read_file;
using testing_support::write_file;

// A PSF 1 font whose glyph g has g in every row.
std::vector<std::uint8_t> numbered_font() {
    // The last of the four header bytes is the glyph height in a PSF 1 font, 0x10 for the 16 rows
    // inserted per glyph below; the two must change together.
    std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x00, 0x10};
    // Each character code gets a pattern of its own, so screens with different text also differ in
    // pixels.
    for (unsigned g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(g));
    return bytes;
}

// A menu that reads `text` in `attribute`, and quit.
std::vector<std::uint8_t> deck(const std::string& text, std::uint8_t attribute) {
    // The smallest deck these tests need: one menu that is its own parent, with a single item.
    // `value()` relies on the build succeeding, so the text and attribute must be ones the builder
    // accepts.
    authoring::PresentationBuilder builder;
    authoring::MenuSpec menu;
    menu.record.menu_number = 1;
    menu.record.parent_menu = 1;
    menu.background = builder.add_screen(authoring::text_screen({text, "", text}, attribute));
    menu.items.push_back({make_item(ItemAction::quit, "quit", "QUIT", 1, 5), {}});
    builder.menus.push_back(menu);
    return builder.build().value();
}

std::string text_of(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    return {bytes.begin(), bytes.end()};
}

// Decodes through libpng's simplified interface, where the version must be set before reading
// begins and the wanted format before the size is computed. The pixels come out as four bytes
// each, so a 240 x 133 thumbnail fills 127680 bytes. EXPECT is used because ASSERT cannot return
// from a function that has a result.
raster::Image decoded_png(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&description, bytes.data(), bytes.size()), 0) << description.message;
    description.format = PNG_FORMAT_RGBA;
    raster::Image image{static_cast<int>(description.width), static_cast<int>(description.height), {}};
    image.rgba.resize(PNG_IMAGE_SIZE(description));
    // A row stride of 0 asks libpng for rows packed without gaps, which is how the buffer was
    // sized.
    EXPECT_NE(png_image_finish_read(&description, nullptr, image.rgba.data(), 0, nullptr), 0) << description.message;
    return image;
}

// The order of the members matters: `in` and `site` are initialized from `directory`, which must
// come before them. The player's first function captures `this` to count its calls, and the
// counter is atomic so that a call from a worker thread would be counted correctly.
struct SiteTest : ::testing::Test {
    testing_support::TemporaryDirectory directory;
    std::filesystem::path in = directory.path() / "in";
    std::filesystem::path site = directory.path() / "site";
    std::atomic<int> players_written{0};
    SitePlayer player{.write_player = [this](const std::filesystem::path& into) -> posix::Result<void> {
                          ++players_written;
                          std::filesystem::create_directories(into);  // as the real player's writer makes it
                          write_file(into / "textdeck.js", std::vector<std::uint8_t>{'/', '/'});
                          return {};
                      },
                      .script =
                          [](std::string_view name, std::span<const std::uint8_t> presentation) {
                              // The text repeats the name and the byte count it was given, so a
                              // test can tell from the script file that the right presentation
                              // reached this function.
                              return "script of " + std::string(name) + ", " + std::to_string(presentation.size()) +
                                     " bytes";
                          }};

    // Makes the input folder but not the site, so a test can tell whether write_site created it.
    void SetUp() override {
        std::filesystem::create_directory(in);
        write_file(in / "font.psf", numbered_font());
    }
    // Writes one input and returns its path. `folder` keeps inputs in separate directories below
    // `in`; left empty, the file goes into `in` itself.
    std::filesystem::path add(const std::string& name, const std::vector<std::uint8_t>& bytes,
                              const std::filesystem::path& folder = {}) {
        std::filesystem::create_directories(in / folder);
        write_file(in / folder / name, bytes);
        return in / folder / name;
    }
    // Four threads let presentations overlap even on a machine with fewer cores, and the title
    // holds characters that must be escaped in the pages.
    SiteRequest request(std::vector<std::filesystem::path> presentations) const {
        return {.presentations = std::move(presentations),
                .directory = site,
                .title = "Decks & <more>",
                .threads = 4,
                .font = in / "font.psf"};
    }
    // For requests that should produce a site. A write that fails as a whole is reported here and
    // gives an empty list, so a caller's check for no failures may pass while the test still
    // fails.
    std::vector<SnapshotFailure> written(const SiteRequest& asked) {
        std::vector<std::size_t> counts;
        // The counts are collected without a lock, relying on the promise that progress is called
        // once at a time.
        posix::Result<std::vector<SnapshotFailure>> failures =
            write_site(asked, player, [&](std::size_t done) { counts.push_back(done); });
        EXPECT_TRUE(failures) << failures.problem();
        // Presentations that fail count as done too, so the number of calls is that of the inputs,
        // not of the pages written.
        EXPECT_EQ(counts.size(), asked.presentations.size());
        return failures ? failures.value() : std::vector<SnapshotFailure>{};
    }
};

// Each presentation's file, script, page and thumbnail: the snapshot of its first menu (these
// have no intro screen), each block of 3 x 3 pixels averaged (the 400th row makes no block). The index leads to each
// page, in the order given, under its escaped title and encoded name; the player is written once. Each plays in a
// directory of its own, at the same time as the others.
TEST_F(SiteTest, WritesEveryPresentationAndAnIndexOfThem) {
    // The last name already looks percent-encoded: its link must hold "%2520", or a server would
    // look for "4 .DAT".
    const std::vector<std::string> names = {"ONE.DAT", "it's <2> & more.dat", "caf\xC3\xA9 #3?.DAT", "4%20.DAT"};
    std::vector<std::filesystem::path> inputs;
    for (std::size_t n = 0; n < names.size(); ++n) {
        // The attributes run 0x17, 0x27, 0x37 and 0x47, so the decks differ in color as well as in
        // text.
        inputs.push_back(add(names[n], deck("deck " + std::to_string(n), static_cast<std::uint8_t>(0x17 + n * 0x10)),
                             std::to_string(n)));
    }
    EXPECT_TRUE(written(request(inputs)).empty());
    EXPECT_EQ(players_written, 1);
    EXPECT_EQ(text_of(site / "textdeck.js"), "//");

    const std::string index = text_of(site / "index.html");
    EXPECT_NE(index.find("<h1>Decks &amp; &lt;more&gt;</h1>"), std::string::npos);
    const std::string links[] = {"ONE.DAT", "it%27s%20%3C2%3E%20%26%20more.dat", "caf%C3%A9%20%233%3F.DAT",
                                 "4%2520.DAT"};
    const std::string titles[] = {"ONE.DAT", "it&#39;s &lt;2&gt; &amp; more.dat", "caf\xC3\xA9 #3?.DAT", "4%20.DAT"};
    // An entry cannot be found at 0, because the page starts with its document type, so the strict
    // comparison below also holds for the first one.
    std::size_t previous = 0;
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::filesystem::path decks = site / "decks";
        // On disk the copy has its name unencoded; the percent escapes belong to the links alone.
        EXPECT_EQ(read_file(decks / names[n]), read_file(inputs[n])) << names[n];
        EXPECT_EQ(text_of(decks / (names[n] + ".js")),
                  "script of " + names[n] + ", " + std::to_string(read_file(inputs[n]).size()) + " bytes");
        const std::string page = text_of(decks / (names[n] + ".html"));
        EXPECT_NE(page.find("<textdeck-player src=\"" + links[n] + "\" deck-title=\"" + titles[n] + "\">"),
                  std::string::npos)
            << page;
        EXPECT_NE(page.find("All of Decks &amp; &lt;more&gt;"), std::string::npos);

        // The expected picture starts from a snapshot of the same input with the same font, taken
        // apart from the site.
        SnapshotRequest first_screen;
        first_screen.presentation = inputs[n];
        first_screen.font = in / "font.psf";
        const raster::Image shown = snapshot_image(first_screen).value();
        const raster::Image thumbnail = decoded_png(decks / (names[n] + ".png"));
        EXPECT_EQ(thumbnail.width, 240);
        EXPECT_EQ(thumbnail.height, 133);
        // 720 / 3 = 240 and 399 / 3 = 133, so the crop to 399 rows makes the blocks come out
        // whole.
        EXPECT_EQ(thumbnail.rgba, raster::box_reduced(raster::cropped(shown, 720, 399), 240, 133).rgba) << names[n];

        const std::string entry = "<a href=\"decks/" + links[n] + ".html\"><img src=\"decks/" + links[n] +
                                  ".png\" width=\"240\" height=\"133\" alt=\"The first menu of " + titles[n] +
                                  "\" loading=\"lazy\"><span class=\"title\">" + titles[n] + "</span></a>";
        const std::size_t at = index.find(entry);
        // Must stop the test here: npos is the largest value and would pass the order check below.
        ASSERT_NE(at, std::string::npos) << entry << "\n" << index;
        EXPECT_GT(at, previous);
        previous = at;
    }
    // The thumbnails differ as their presentations do.
    EXPECT_NE(read_file(site / "decks" / "ONE.DAT.png"), read_file(site / "decks" / "4%20.DAT.png"));
}

// An intro screen is left with Enter: the thumbnail is the first menu, the one a thumbnail of a
// presentation without an intro shows at once.
TEST_F(SiteTest, AThumbnailShowsTheFirstMenuPastAnIntroScreen) {
    // The menu has the same text, attribute and item as deck("menu", 0x17) below, so the intro
    // screen is the one thing that sets the two presentations apart. Change one menu and the other
    // must follow.
    std::vector<std::uint8_t> with_intro = [] {
        authoring::PresentationBuilder builder;
        builder.intro_screen = builder.add_screen(authoring::text_screen({"an intro screen"}, 0x4F));
        authoring::MenuSpec menu;
        menu.record.menu_number = 1;
        menu.record.parent_menu = 1;
        menu.background = builder.add_screen(authoring::text_screen({"menu", "", "menu"}, 0x17));
        menu.items.push_back({make_item(ItemAction::quit, "quit", "QUIT", 1, 5), {}});
        builder.menus.push_back(menu);
        return builder.build().value();
    }();
    const std::filesystem::path intro = add("INTRO.DAT", with_intro);
    const std::filesystem::path plain = add("PLAIN.DAT", deck("menu", 0x17));
    EXPECT_TRUE(written(request({intro, plain})).empty());
    EXPECT_EQ(read_file(site / "decks" / "INTRO.DAT.png"), read_file(site / "decks" / "PLAIN.DAT.png"));
    // A plain snapshot of this file stops at its intro screen. That it differs from the thumbnail
    // shows that the intro really looks different, so the equality above means something.
    SnapshotRequest first_screen;
    first_screen.presentation = intro;
    first_screen.font = in / "font.psf";
    const raster::Image shown = snapshot_image(first_screen).value();
    EXPECT_NE(decoded_png(site / "decks" / "INTRO.DAT.png").rgba,
              raster::box_reduced(raster::cropped(shown, 720, 399), 240, 133).rgba);
}

// A presentation that cannot be read, played or named on a page is named with its problem; the
// others are written and listed, and nothing of the failing ones is.
TEST_F(SiteTest, APresentationThatFailsIsNamedAndTheOthersGoOn) {
    std::vector<std::uint8_t> cut = deck("cut", 0x1F);
    cut.resize(300);
    // The four failing inputs stand at 1 to 4 between two good ones. This shows that work goes on
    // after a failure, and it lets failure n be matched with input n + 1 below.
    const std::vector<std::filesystem::path> inputs = {
        add("GOOD.DAT", deck("good", 0x1F)),
        in / "GONE.DAT",
        add("CUT.DAT", cut),
        add("deck.toml", std::vector<std::uint8_t>{'[', 'f', 'r', 'a', 'm', 'e', ']', '\n'}),
        add("bad\xFF.DAT", deck("bad name", 0x1F)),
        add("ALSO.DAT", deck("also", 0x2F)),
    };
    const std::vector<SnapshotFailure> failures = written(request(inputs));
    ASSERT_EQ(failures.size(), 4U);
    for (std::size_t n = 0; n < failures.size(); ++n) {
        // The order is that of the inputs, although four threads may finish them in another.
        EXPECT_EQ(failures[n].input, inputs[n + 1]);
        EXPECT_NE(failures[n].problem.find(inputs[n + 1].string()), std::string::npos) << failures[n].problem;
    }
    EXPECT_NE(failures[0].problem.find("No such file"), std::string::npos) << failures[0].problem;
    // This is the TOML file: its problem must speak of a manifest.
    EXPECT_NE(failures[2].problem.find("manifest"), std::string::npos) << failures[2].problem;
    // The bytes of this presentation are sound; only its name fails, as 0xFF cannot occur in UTF-8
    // and the pages declare that charset.
    EXPECT_NE(failures[3].problem.find("not UTF-8"), std::string::npos) << failures[3].problem;
    const std::string index = text_of(site / "index.html");
    EXPECT_NE(index.find("decks/GOOD.DAT.html"), std::string::npos);
    EXPECT_NE(index.find("decks/ALSO.DAT.html"), std::string::npos);
    for (const std::string_view left_out : {"GONE", "CUT", "deck.toml", "bad"}) {
        EXPECT_EQ(index.find(left_out), std::string::npos) << left_out;
    }
    // The whole listing is compared, so a partial output of a failed input or a temporary file
    // left behind would fail the test too. A directory is read in no fixed order, hence the sort.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(site / "decks"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"ALSO.DAT", "ALSO.DAT.html", "ALSO.DAT.js", "ALSO.DAT.png", "GOOD.DAT",
                                               "GOOD.DAT.html", "GOOD.DAT.js", "GOOD.DAT.png"}));
}

// The paths in the table need not exist, as the names alone decide. "A.DAT.old" is distinct
// because it is not a name the site makes from "A.DAT", while "A.DAT.js" is. The same path given
// twice is refused as well.
TEST_F(SiteTest, TwoPresentationsOfOneNameAreRefused) {
    const struct {
        std::vector<std::filesystem::path> inputs;
        std::string problem;  // empty: distinct
    } cases[] = {
        {{"a/A.DAT", "b/B.DAT", "A.DAT.old"}, ""},
        {{"a/A.DAT", "B.DAT", "b/A.DAT"}, "a/A.DAT and b/A.DAT would both be written as decks/A.DAT"},
        {{"A.DAT", "a.dat"}, "A.DAT and a.dat would both be written as decks/a.dat"},
        {{"A.DAT", "x/A.DAT.js"}, "A.DAT and x/A.DAT.js would both be written as decks/A.DAT.js"},
        {{"A.DAT", "A.DAT"}, "A.DAT and A.DAT would both be written as decks/A.DAT"},
    };
    for (const auto& c : cases) {
        const posix::Result<void> checked = check_distinct_names(c.inputs);
        EXPECT_EQ(checked.ok(), c.problem.empty()) << c.problem;
        // Only the start of the message is compared, leaving its ending free. For a distinct case
        // the expected text is empty, and so is the prefix taken.
        EXPECT_EQ(checked.problem().substr(0, c.problem.size()), c.problem);
    }
    // Here the clash goes through write_site, which must refuse before it creates the directory or
    // writes the player.
    const posix::Result<std::vector<SnapshotFailure>> refused =
        write_site(request({add("A.DAT", deck("a", 0x1F)), add("a.dat", deck("b", 0x1F))}), player, [](std::size_t) {});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.problem().find("a name of its own"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(site));
    EXPECT_EQ(players_written, 0);
}

// Other files in the directory stay; a site is written again over itself, from its own copies;
// a directory that is a file is refused and left alone.
TEST_F(SiteTest, TheDirectoryKeepsWhatItHolds) {
    std::filesystem::create_directories(site / "decks");
    write_file(site / "notes.txt", std::vector<std::uint8_t>{'n'});
    write_file(site / "decks" / "OLD.DAT", std::vector<std::uint8_t>{'o'});
    const std::vector<std::uint8_t> bytes = deck("kept", 0x1F);
    EXPECT_TRUE(written(request({add("KEPT.DAT", bytes)})).empty());
    // The input is now the very file that the site writes. It must be read in full before it is
    // replaced, or the comparison of its bytes below would fail.
    EXPECT_TRUE(written(request({site / "decks" / "KEPT.DAT"})).empty());
    EXPECT_EQ(read_file(site / "decks" / "KEPT.DAT"), bytes);
    EXPECT_EQ(read_file(site / "notes.txt"), std::vector<std::uint8_t>{'n'});
    EXPECT_EQ(read_file(site / "decks" / "OLD.DAT"), std::vector<std::uint8_t>{'o'});
    // The index comes from the second run, so the entry is listed under the same name when its
    // source lies in decks/.
    EXPECT_NE(text_of(site / "index.html").find("decks/KEPT.DAT.html"), std::string::npos);

    const std::filesystem::path file = add("FILE", {'f'});
    // The target is an ordinary file this time, and its one byte must survive the refusal.
    SiteRequest into_file = request({in / "KEPT.DAT"});
    into_file.directory = file;
    const posix::Result<std::vector<SnapshotFailure>> refused = write_site(into_file, player, [](std::size_t) {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.problem(), "cannot write a site into " + file.string() + ": it is not a directory");
    EXPECT_EQ(read_file(file), std::vector<std::uint8_t>{'f'});

    // Without a player nothing is written.
    player.write_player = [](const std::filesystem::path&) -> posix::Result<void> {
        return posix::Problem{"no player"};
    };
    // A directory not used before shows that the player comes first: when it fails, not even the
    // directory is made.
    SiteRequest without_player = request({in / "KEPT.DAT"});
    without_player.directory = directory.path() / "other";
    const posix::Result<std::vector<SnapshotFailure>> failed = write_site(without_player, player, [](std::size_t) {});
    // The player's own problem is passed on word for word.
    EXPECT_EQ(failed.problem(), "no player");
    EXPECT_FALSE(std::filesystem::exists(without_player.directory));
}

}  // namespace
}  // namespace tools
