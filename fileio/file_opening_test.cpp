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
        {path("regular"), 0, 0, 0},   {path("link"), 0, 0, 0},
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
