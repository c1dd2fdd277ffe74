#include "fileio/file_opening.h"

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "testing/test_machine.h"

namespace fileio {
namespace {

// Every kind of file in every mode. The FIFO has neither writer nor reader: an open that waited
// for one would hang the test.
TEST(OpenFile, TakesRegularFilesEverywhereAndDevicesOnlyForWriting) {
    const testing_support::TemporaryDirectory directory;
    const auto path = [&](const char* name) { return (directory.path() / name).string(); };
    std::ofstream(path("regular")) << "contents";
    std::filesystem::create_symlink(path("regular"), path("link"));
    std::filesystem::create_directory(path("directory"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const struct {
        std::string name;
        int read, create_read_write, create_write;
    } cases[] = {
        {path("regular"), 0, 0, 0},   {path("link"), 0, 5, 5},    // a create never writes through a link
        {path("directory"), 5, 5, 5}, {path("fifo"), 5, 5, 152},  // no one reads the FIFO (ENXIO)
        {"/dev/null", 5, 0, 0},
    };
    for (const auto& c : cases) {
        for (const auto& [mode, code] :
             {std::pair{OpenMode::read, c.read}, std::pair{OpenMode::create_read_write, c.create_read_write},
              std::pair{OpenMode::create_write, c.create_write}}) {
            std::ofstream(path("regular")) << "contents";
            const OpenedFile opened = open_file(c.name, mode);
            EXPECT_EQ(opened.code, code) << c.name << " in mode " << static_cast<int>(mode);
            EXPECT_EQ(opened.descriptor.is_open(), code == 0) << c.name << " in mode " << static_cast<int>(mode);
            const bool emptied = mode != OpenMode::read && code == 0 && c.name != "/dev/null";
            EXPECT_EQ(std::filesystem::file_size(path("regular")), emptied ? 0U : 8U) << c.name;
        }
    }
}

// A link planted at an export's name could lead to any file the user may write, or make one
// where it points. The create is refused as an unwritable file is; the links stay links.
TEST(OpenFile, NeverCreatesThroughASymbolicLink) {
    const testing_support::TemporaryDirectory here;
    const testing_support::TemporaryDirectory elsewhere;
    const auto victim = elsewhere.path() / "victim";
    const auto dangling = elsewhere.path() / "not-there";
    std::ofstream(victim) << "contents";
    std::filesystem::create_symlink(victim, here.path() / "to-file");
    std::filesystem::create_symlink(dangling, here.path() / "to-nothing");
    std::filesystem::create_symlink(here.path() / "to-link", here.path() / "to-link");  // goes round
    std::filesystem::create_symlink(here.path() / "to-file", here.path() / "to-link-to-file");
    for (const OpenMode mode : {OpenMode::create_read_write, OpenMode::create_write}) {
        for (const char* name : {"to-file", "to-nothing", "to-link", "to-link-to-file"}) {
            const OpenedFile refused = open_file((here.path() / name).string(), mode);
            EXPECT_EQ(refused.code, 5) << name;
            EXPECT_FALSE(refused.descriptor.is_open()) << name;
            EXPECT_TRUE(std::filesystem::is_symlink(here.path() / name)) << name;
        }
        EXPECT_EQ(std::filesystem::file_size(victim), 8U);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dangling)));
    }
    // Links in the directories on the way are followed as ever: only the name itself is refused.
    std::filesystem::create_directory_symlink(elsewhere.path(), here.path() / "linked-directory");
    EXPECT_EQ(open_file((here.path() / "linked-directory" / "new").string(), OpenMode::create_write).code, 0);
    EXPECT_TRUE(std::filesystem::exists(elsewhere.path() / "new"));
    // A path whose links go round on the way is still a missing path.
    EXPECT_EQ(open_file((here.path() / "to-link" / "new").string(), OpenMode::create_write).code, 3);
}

TEST(OpenFile, NeverCreatesOverTheSparedFile) {
    const testing_support::TemporaryDirectory directory;
    const auto path = [&](const char* name) { return (directory.path() / name).string(); };
    std::ofstream(path("kept")) << "contents";
    std::ofstream(path("other")) << "contents";
    std::filesystem::create_symlink(path("kept"), path("link"));
    const OpenedFile kept = open_file(path("kept"), OpenMode::read);
    ASSERT_EQ(kept.code, 0);
    for (const OpenMode mode : {OpenMode::create_read_write, OpenMode::create_write}) {
        for (const char* name : {"kept", "link"}) {
            const OpenedFile refused = open_file(path(name), mode, &kept.descriptor);
            EXPECT_EQ(refused.code, 5) << name;
            EXPECT_FALSE(refused.descriptor.is_open()) << name;
        }
        EXPECT_EQ(std::filesystem::file_size(path("kept")), 8U);
        EXPECT_EQ(open_file(path("other"), mode, &kept.descriptor).code, 0);
        EXPECT_EQ(std::filesystem::file_size(path("other")), 0U);
    }
}

}  // namespace
}  // namespace fileio
