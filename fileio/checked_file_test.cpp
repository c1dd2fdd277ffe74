#include "fileio/checked_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "testing/test_machine.h"

namespace fileio {
namespace {

class CheckedFileTest : public ::testing::Test {
protected:
    CheckedFileTest() { std::ofstream(path("data"), std::ios::binary) << "0123456789"; }

    std::string path(std::string_view name) const { return (directory.path() / name).string(); }

    testing_support::TemporaryDirectory directory;
    RecordFile file;
    TextFile text;
};

TEST_F(CheckedFileTest, FailuresWriteTheErrorLineAndStopWithTheCode) {
    const std::string data = path("data");
    const std::string in_missing_directory = path("absent-dir/file");
    std::vector<std::uint8_t> buffer(16);
    const struct {
        const char* what;
        std::function<void(console::Machine&)> operation;
        int code;
        const char* line;
    } cases[] = {
        {"open_read missing file", [&](console::Machine& m) { open_read(m, file, path("absent"), 1); }, 2,
         "(2) - File not found!"},
        {"open_read missing directory", [&](console::Machine& m) { open_read(m, file, in_missing_directory, 1); }, 3,
         "(3) - Path not found!"},
        {"open_write missing directory", [&](console::Machine& m) { open_write(m, file, in_missing_directory, 1); }, 3,
         "(3) - Path not found!"},
        {"create_text missing directory", [&](console::Machine& m) { create_text(m, text, in_missing_directory); }, 3,
         "(3) - Path not found!"},
        {"read_at past the end",
         [&](console::Machine& m) {
             open_read(m, file, data, 1);
             read_at(m, file, 8, buffer, 4);
         },
         100, "(100) - Disk read error!"},
        {"read_at before the start",
         [&](console::Machine& m) {
             open_read(m, file, data, 1);
             read_at(m, file, -1, buffer, 1);
         },
         100, "(100) - Disk read error!"},
        {"read_at not open", [&](console::Machine& m) { read_at(m, file, 0, buffer, 1); }, 103,
         "(103) - File not opened!"},
        {"close_file not open", [&](console::Machine& m) { close_file(m, file); }, 103, "(103) - File not opened!"},
        {"close_text not open", [&](console::Machine& m) { close_text(m, text); }, 103, "(103) - File not opened!"},
        {"close_text on a full disk",
         [&](console::Machine& m) {
             create_text(m, text, "/dev/full");
             dos_write_char(m.dos, text, 'x');
             close_text(m, text);
         },
         101, "(101) - Disk write error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestMachine test;
        std::optional<int> status;
        try {
            c.operation(test.machine);
        } catch (const console::ProgramEnd& end) {
            status = end.status;
        }
        EXPECT_EQ(status, c.code);
        EXPECT_EQ(testing_support::row_text(test.machine, 1), c.line);
        EXPECT_EQ(test.machine.dos.io_result, 0) << "the result was taken";
        // A stop leaves its files open, as the program's end would; the next case starts afresh.
        file = {};
        text = {};
    }
}

TEST_F(CheckedFileTest, SuccessesReturnWithoutAWord) {
    const std::string read_only = path("read-only");
    std::ofstream(read_only) << "abc";
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);

    testing_support::TestMachine test;
    console::Machine& machine = test.machine;
    RecordFile data;
    open_read(machine, data, path("data"), 2);
    std::vector<std::uint8_t> read(4);
    read_at(machine, data, 1, read, 2);
    EXPECT_EQ(std::string(read.begin(), read.end()), "2345");
    read_at(machine, data, 1000, read, 0);  // nothing to read, even past the end
    close_file(machine, data);

    RecordFile own_files[2];
    open_read(machine, own_files[0], read_only, 1);
    open_read(machine, own_files[1], "/proc/self/exe", 1);
    for (RecordFile& file : own_files) close_file(machine, file);

    RecordFile written;
    open_write(machine, written, path("out.bin"), 1);
    close_file(machine, written);
    TextFile text;
    create_text(machine, text, path("out.txt"));
    dos_write_char(machine.dos, text, 'x');
    close_text(machine, text);

    EXPECT_TRUE(test.front_end.console_text().empty());
    EXPECT_TRUE(test.front_end.standard_output().empty());
    EXPECT_TRUE(std::filesystem::exists(path("out.bin")));
    EXPECT_EQ(std::filesystem::file_size(path("out.txt")), 1u);
}

}  // namespace
}  // namespace fileio
