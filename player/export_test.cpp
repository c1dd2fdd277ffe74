#include "player/export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/record_encoder.h"
#include "console/program_end.h"
#include "player/loader.h"
#include "testing/presentation_fixture.h"

namespace player {
namespace {

using authoring::bounded;
using testing_support::PresentationFixture;
using testing_support::read_file;

TEST(ExportName, BaseCounterAndExtension) {
    struct Case {
        const char* data_file_name;
        std::uint8_t counter;
        const char* extension;
        const char* expected;
    };
    for (const Case c :
         {Case{"KALTO.DAT", 1, ".bin", "KALTO1.bin"}, Case{"KALTO.DAT", 2, ".txt", "KALTO2.txt"},
          Case{"ABCDEFGH.DAT", 1, ".bin", "ABCDEFG1.bin"}, Case{"ABCDEFG.DAT", 1, ".bin", "ABCDEFG1.bin"},
          Case{"A.DA", 1, ".bin", "1.bin"}, Case{"AB", 7, ".txt", "7.txt"}, Case{"KALTO.DAT", 0, ".bin", "KALTO0.bin"},
          Case{"KALTO.DAT", 100, ".bin", "KALTO100.bin"}, Case{"KALTO.DAT", 255, ".txt", "KALTO255.txt"},
          Case{"presentation.deck", 3, ".bin", "presentation.3.bin"}}) {
        Player player;
        player.data_file_name = bounded<20>(c.data_file_name);
        player.export_counter = c.counter;
        EXPECT_EQ(export_file_name(player, c.extension), c.expected);
    }
}

struct ExportTest : ::testing::Test {
    PresentationFixture f;
    ScreenRange range_of(std::size_t bytes) {
        authoring::PresentationBuilder builder;
        authoring::ScreenImage image(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            image[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 'a' + (i / 2) % 26 : 0x1F);
        const auto id = builder.add_screen(image);
        f.load(builder, "KALTO.DAT");
        return builder.range_of(id).value();
    }
};

TEST_F(ExportTest, SizesOfRawAndTextExports) {
    struct Case {
        std::size_t range_bytes, bin_bytes, txt_bytes;
    };
    for (const Case c : {Case{4000, 4000, 2050}, Case{4100, 4000, 2100}, Case{4001, 4000, 2050}, Case{0, 0, 0},
                         Case{159, 0, 79}, Case{160, 160, 82}}) {
        PresentationFixture g;
        authoring::PresentationBuilder builder;
        const auto id = builder.add_screen(authoring::ScreenImage(c.range_bytes, 'x'));
        g.load(builder, "KALTO.DAT");
        const ScreenRange range = builder.range_of(id).value();
        export_bin(g.t.machine, g.player, range.start, range.end);
        export_txt(g.t.machine, g.player, range.start, range.end);
        EXPECT_EQ(std::filesystem::file_size("KALTO1.bin"), c.bin_bytes) << c.range_bytes;
        EXPECT_EQ(std::filesystem::file_size("KALTO2.txt"), c.txt_bytes) << c.range_bytes;
        EXPECT_EQ(g.player.export_counter, 3);
    }
}

TEST_F(ExportTest, RawExportCopiesWholeLinesUnchanged) {
    const ScreenRange range = range_of(330);
    export_bin(f.t.machine, f.player, range.start, range.end);
    const auto exported = read_file("KALTO1.bin");
    const auto presentation = read_file("KALTO.DAT");
    ASSERT_EQ(exported.size(), 320U);
    EXPECT_TRUE(std::equal(exported.begin(), exported.end(), presentation.begin() + range.start));
}

TEST_F(ExportTest, TextExportKeepsCharactersControlBytesIncludedWithCrLfEveryEighty) {
    authoring::PresentationBuilder builder;
    authoring::ScreenImage image = authoring::text_screen({"first line", "second"}, 0x4E);
    image[0] = 0;
    image[2] = 26;
    image.push_back('z');
    image.push_back(0x07);
    image.push_back('!');  // an odd last byte is not read
    const auto id = builder.add_screen(image);
    f.load(builder, "KALTO.DAT");
    const ScreenRange range = builder.range_of(id).value();
    export_txt(f.t.machine, f.player, range.start, range.end);
    const auto text = read_file("KALTO1.txt");
    std::string expected = std::string("\0\x1a", 2) + "rst line" + std::string(70, ' ') + "\r\n" + "second" +
                           std::string(74, ' ') + "\r\n" + "z";
    EXPECT_EQ(std::string(text.begin(), text.end()), expected);
}

TEST_F(ExportTest, CounterWrapsAfter255AndTheFileIsReplaced) {
    const ScreenRange range = range_of(160);
    f.player.export_counter = 255;
    export_bin(f.t.machine, f.player, range.start, range.end);
    EXPECT_EQ(f.player.export_counter, 0);
    export_bin(f.t.machine, f.player, range.start, range.start);
    EXPECT_EQ(f.player.export_counter, 1);
    testing_support::write_file("KALTO1.bin", std::vector<std::uint8_t>(999, 1));
    export_bin(f.t.machine, f.player, range.start, range.end);
    EXPECT_TRUE(std::filesystem::exists("KALTO255.bin"));
    EXPECT_EQ(std::filesystem::file_size("KALTO0.bin"), 0U);
    EXPECT_EQ(std::filesystem::file_size("KALTO1.bin"), 160U);
}

TEST_F(ExportTest, AnEndBeforeTheStartExportsNothingButMakesTheFile) {
    const ScreenRange range = range_of(800);
    export_bin(f.t.machine, f.player, range.end, range.start);
    export_txt(f.t.machine, f.player, range.end, range.start);
    EXPECT_EQ(std::filesystem::file_size("KALTO1.bin"), 0U);
    EXPECT_EQ(std::filesystem::file_size("KALTO2.txt"), 0U);
    EXPECT_EQ(f.player.export_counter, 3);
}

TEST_F(ExportTest, ARangePastTheEndOfThePresentationStopsWithAPlainLine) {
    const ScreenRange range = range_of(320);
    for (const bool raw : {true, false}) {
        try {
            if (raw) {
                export_bin(f.t.machine, f.player, range.start, range.end + 160);
            } else {
                export_txt(f.t.machine, f.player, range.start, range.end + 160);
            }
            FAIL() << "a short read must stop the program";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, 100);
        }
        EXPECT_EQ(f.t.front_end.standard_output().rfind("Runtime error 100 at ", 0), 0U);
        f.t.front_end.standard_output().clear();
    }
    // What reached the raw file before the failing read stays behind.
    EXPECT_EQ(std::filesystem::file_size("KALTO1.bin"), 320U);
}

// The naming rule gives a 12-character name whose 8th character is the counter's digit its own
// name, and a link or another letter case can lead there too. Such an export is refused as a
// create is, and the presentation stays as it was, byte for byte.
TEST(ExportOntoThePresentation, IsRefusedWithFiveAndLeavesItWhole) {
    enum Way { own_name, hard_link, symbolic_link };
    struct Case {
        const char* data_file_name;  // as the name tail gives it
        const char* file_on_disk;
        Way way;
        const char* link;  // the export's name, leading to the presentation
        bool raw;
    };
    for (const Case c : {Case{"PRESENT1.bin", "PRESENT1.bin", own_name, nullptr, true},
                         Case{"PRESENT1.txt", "PRESENT1.txt", own_name, nullptr, false},
                         Case{"PRESENT1.BIN", "PRESENT1.bin", own_name, nullptr, true},  // found ignoring case
                         Case{"present1.TXT", "present1.txt", own_name, nullptr, false},
                         Case{"KALTO.DAT", "KALTO.DAT", hard_link, "KALTO1.bin", true},
                         Case{"KALTO.DAT", "KALTO.DAT", symbolic_link, "KALTO1.txt", false}}) {
        SCOPED_TRACE(c.data_file_name);
        PresentationFixture f;
        authoring::PresentationBuilder builder;
        const ScreenRange range = builder.range_of(builder.add_screen(authoring::ScreenImage(4000, 'x'))).value();
        f.write(builder.build().value(), c.file_on_disk);
        f.player.data_file_name = bounded<20>(c.data_file_name);
        load_presentation(f.t.machine, f.player);
        if (c.way == hard_link) std::filesystem::create_hard_link(c.file_on_disk, c.link);
        if (c.way == symbolic_link) std::filesystem::create_symlink(c.file_on_disk, c.link);
        const auto presentation = read_file(c.file_on_disk);

        try {
            if (c.raw) {
                export_bin(f.t.machine, f.player, range.start, range.end);
            } else {
                export_txt(f.t.machine, f.player, range.start, range.end);
            }
            FAIL() << "an export onto the presentation must stop";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, 5);
        }
        EXPECT_EQ(testing_support::row_text(f.t.machine, 1), "(5) - File access denied!");
        EXPECT_EQ(read_file(c.file_on_disk), presentation);
        EXPECT_EQ(f.player.export_counter, 1);
    }
}

// A link planted at the export's name, to a file of the user's elsewhere: the export stops as
// for a file it may not write, and the file keeps its bytes.
TEST_F(ExportTest, ThroughASymbolicLinkIsRefusedWithFiveAndLeavesItsTargetWhole) {
    const ScreenRange range = range_of(4000);
    const testing_support::TemporaryDirectory elsewhere;
    const auto victim = elsewhere.path() / "victim";
    const std::vector<std::uint8_t> kept(100, 'k');
    testing_support::write_file(victim, kept);
    std::filesystem::create_symlink(victim, "KALTO1.bin");
    std::filesystem::create_symlink(victim, "KALTO1.txt");
    for (const bool raw : {true, false}) {
        try {
            if (raw) {
                export_bin(f.t.machine, f.player, range.start, range.end);
            } else {
                export_txt(f.t.machine, f.player, range.start, range.end);
            }
            FAIL() << "an export through a link must stop";
        } catch (const console::ProgramEnd& end) {
            EXPECT_EQ(end.status, 5);
        }
        EXPECT_EQ(testing_support::row_text(f.t.machine, 1), "(5) - File access denied!");
        EXPECT_EQ(read_file(victim), kept);
        EXPECT_EQ(f.player.export_counter, 1);
    }
}

TEST_F(ExportTest, ExportsWriteNothingOnTheScreen) {
    const ScreenRange range = range_of(480);
    const auto writes = f.t.front_end.page_writes();
    export_bin(f.t.machine, f.player, range.start, range.end);
    export_txt(f.t.machine, f.player, range.start, range.end);
    EXPECT_EQ(f.t.front_end.page_writes(), writes);
}

}  // namespace
}  // namespace player
