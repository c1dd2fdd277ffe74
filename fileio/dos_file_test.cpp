#include "fileio/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_machine.h"

namespace fileio {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string text_of(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

class DosFileTest : public ::testing::Test {
protected:
    ~DosFileTest() override {
        if (file.descriptor >= 0) ::close(file.descriptor);
        if (text.descriptor >= 0) ::close(text.descriptor);
    }

    std::string path(std::string_view name) const { return (directory.path() / name).string(); }
    std::string write(std::string_view name, std::string_view contents) const {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }
    std::string contents(std::string_view name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::uint8_t result() { return take_io_result(dos); }

    console::DosState dos;
    testing_support::TemporaryDirectory directory;
    RecordFile file;
    TextFile text;
};

TEST_F(DosFileTest, WritesAndReadsBackWholeRecords) {
    dos_open_write(dos, file, path("data"), 4);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(dos_block_write(dos, file, bytes_of("abcdefghijkl"), 3), 3);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_file_size(dos, file), 3);
    EXPECT_EQ(dos_file_position(dos, file), 3);

    std::vector<std::uint8_t> read(8);
    dos_seek(dos, file, 1);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_block_read(dos, file, read, 2), 2);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(read), "efghijkl");
    EXPECT_EQ(dos_file_position(dos, file), 3);

    dos_close(dos, file);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(file.descriptor, -1);
    EXPECT_EQ(contents("data"), "abcdefghijkl");
}

TEST_F(DosFileTest, OpenWriteEmptiesAnExistingFile) {
    write("data", "old contents");
    dos_open_write(dos, file, path("data"), 1);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_file_size(dos, file), 0);
}

TEST_F(DosFileTest, ReadingPastTheEndGives100AndCountZeroSucceeds) {
    write("data", "0123456789");
    dos_open_read(dos, file, path("data"), 4);
    ASSERT_EQ(result(), 0);

    std::vector<std::uint8_t> read(12, '.');
    EXPECT_EQ(dos_block_read(dos, file, read, 3), 2);  // two whole records and half a third
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(text_of(read), "0123456789..");

    dos_seek(dos, file, 100);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_block_read(dos, file, read, 1), 0);
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(dos_block_read(dos, file, read, 0), 0);
    EXPECT_EQ(result(), 0);
}

// The destination holds less than the records asked for: what does not fit is read and dropped.
TEST_F(DosFileTest, SmallDestinationIsNeverOverrun) {
    write("data", "0123456789abcdefghij");
    dos_open_read(dos, file, path("data"), 4);
    ASSERT_EQ(result(), 0);

    std::vector<std::uint8_t> small(5);  // exact size, so that a sanitizer sees any overrun
    EXPECT_EQ(dos_block_read(dos, file, small, 4), 4);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(small), "01234");
    EXPECT_EQ(dos_file_position(dos, file), 4);

    dos_seek(dos, file, 1);
    EXPECT_EQ(dos_block_read(dos, file, small, 6), 4);
    EXPECT_EQ(result(), 100);
    EXPECT_EQ(text_of(small), "45678");
    EXPECT_EQ(dos_file_position(dos, file), 5);

    EXPECT_EQ(dos_block_read(dos, file, {}, 1), 0);
    EXPECT_EQ(result(), 100);
}

TEST_F(DosFileTest, ShortWritesGive101) {
    dos_open_write(dos, file, path("data"), 4);
    EXPECT_EQ(dos_block_write(dos, file, bytes_of("abcdef"), 2), 1);  // source holds 1.5 records
    EXPECT_EQ(result(), 101);
    EXPECT_EQ(contents("data"), "abcdef");

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    RecordFile full;
    dos_open_write(dos, full, "/dev/full", 1);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(dos_block_write(dos, full, bytes_of("abc"), 3), 0);
    EXPECT_EQ(result(), 101);
    dos_close(dos, full);

    dos_create_text(dos, text, "/dev/full");
    ASSERT_EQ(result(), 0);
    dos_write_char(dos, text, 'x');
    EXPECT_EQ(result(), 0);  // still in the buffer
    dos_close_text(dos, text);
    EXPECT_EQ(result(), 101);
    EXPECT_EQ(text.descriptor, -1);
}

TEST_F(DosFileTest, TextIsBufferedAndLinesEndInCrLf) {
    dos_create_text(dos, text, path("out.txt"));
    ASSERT_EQ(result(), 0);
    const std::string first(text_buffer_bytes - 1, 'a');
    for (const char c : first) dos_write_char(dos, text, c);
    EXPECT_EQ(contents("out.txt"), "");
    dos_write_char(dos, text, 'b');
    EXPECT_EQ(contents("out.txt"), first + "b");
    dos_write_char(dos, text, 'c');
    dos_write_line_end(dos, text);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(contents("out.txt"), first + "b");
    dos_close_text(dos, text);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(contents("out.txt"), first + "bc\r\n");
}

// Record positions reach past 2 GiB in bytes.
TEST_F(DosFileTest, PositionsAreMultipliedInSixtyFourBits) {
    dos_open_write(dos, file, path("data"), 65535);
    dos_seek(dos, file, 40000);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(dos_file_position(dos, file), 40000);
    EXPECT_EQ(dos_file_size(dos, file), 0);

    dos_seek(dos, file, -1);
    EXPECT_EQ(result(), EINVAL);
}

TEST_F(DosFileTest, OpenFailuresMapOntoDosCodes) {
    write("plain", "x");
    std::filesystem::create_directory(path("folder"));
    enum Open { read, write_records, create };
    const struct {
        Open open;
        std::string name;
        int code;
    } cases[] = {
        {read, path("absent"), 2},
        {read, path("absent-dir/file"), 3},
        {write_records, path("absent-dir/file"), 3},
        {create, path("absent-dir/file"), 3},
        {read, path("plain/file"), 3},
        {read, path("folder"), 5},
        {write_records, path("folder"), 5},
        {create, path("folder"), 5},
        {read, "", 2},
    };
    for (const auto& c : cases) {
        RecordFile records;
        TextFile lines;
        switch (c.open) {
        case read:
            dos_open_read(dos, records, c.name, 1);
            break;
        case write_records:
            dos_open_write(dos, records, c.name, 1);
            break;
        case create:
            dos_create_text(dos, lines, c.name);
            break;
        }
        EXPECT_EQ(result(), c.code) << c.name << " opened as " << c.open;
        EXPECT_EQ(records.descriptor, -1);
        EXPECT_EQ(lines.descriptor, -1);
    }
}

TEST_F(DosFileTest, RefusedAccessGives5) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::filesystem::permissions(write("secret", "x"), std::filesystem::perms::none);
    std::filesystem::permissions(write("locked", "x"), std::filesystem::perms::owner_read);
    dos_open_read(dos, file, path("secret"), 1);
    EXPECT_EQ(result(), 5);
    dos_open_write(dos, file, path("locked"), 1);
    EXPECT_EQ(result(), 5);
}

// A presentation may be read-only, and the running program's own file cannot be written.
TEST_F(DosFileTest, OpensReadOnlyFilesForReadingOnlyAndNothingLeaksIntoChildren) {
    const std::string read_only = write("read-only", "abc");
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const struct {
        std::string name;
        std::function<void(RecordFile&)> open;
        int access;
    } cases[] = {
        {"read-only", [&](RecordFile& f) { dos_open_read(dos, f, read_only, 1); }, O_RDONLY},
        {"own program", [&](RecordFile& f) { dos_open_read(dos, f, "/proc/self/exe", 1); }, O_RDONLY},
        {"written", [&](RecordFile& f) { dos_open_write(dos, f, path("new"), 1); }, O_RDWR},
        {"text",
         [&](RecordFile& f) {
             dos_create_text(dos, text, path("new.txt"));
             f.descriptor = std::exchange(text.descriptor, -1);
         },
         O_WRONLY},
    };
    for (const auto& c : cases) {
        RecordFile opened;
        c.open(opened);
        EXPECT_EQ(result(), 0) << c.name;
        ASSERT_GE(opened.descriptor, 0) << c.name;
        EXPECT_EQ(::fcntl(opened.descriptor, F_GETFL) & O_ACCMODE, c.access) << c.name;
        EXPECT_NE(::fcntl(opened.descriptor, F_GETFD) & FD_CLOEXEC, 0) << c.name;
        dos_close(dos, opened);
        EXPECT_EQ(result(), 0) << c.name;
    }
    std::vector<std::uint8_t> read(3);
    dos_open_read(dos, file, read_only, 1);
    EXPECT_EQ(dos_block_read(dos, file, read, 3), 3);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(text_of(read), "abc");
}

TEST_F(DosFileTest, OperationsOnFilesNotOpenGive103) {
    std::vector<std::uint8_t> buffer(4);
    const std::function<void()> operations[] = {
        [&] { dos_seek(dos, file, 0); },
        [&] { dos_block_read(dos, file, buffer, 1); },
        [&] { dos_block_write(dos, file, buffer, 1); },
        [&] { dos_file_size(dos, file); },
        [&] { dos_file_position(dos, file); },
        [&] { dos_close(dos, file); },
        [&] { dos_write_char(dos, text, 'x'); },
        [&] { dos_write_line_end(dos, text); },
        [&] { dos_close_text(dos, text); },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        operations[i]();
        EXPECT_EQ(take_io_result(dos), 103) << "operation " << i;
        EXPECT_EQ(dos.io_result, 0) << "taking clears the result";
    }

    write("data", "x");
    dos_open_read(dos, file, path("data"), 1);
    dos_close(dos, file);
    dos_close(dos, file);
    EXPECT_EQ(result(), 103) << "closed twice";
}

TEST_F(DosFileTest, StaleDescriptorGives6) {
    const int stale = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(stale, 0);
    ::close(stale);
    RecordFile closed_behind_our_back{stale, "stale", 1};
    std::vector<std::uint8_t> buffer(1);
    EXPECT_EQ(dos_block_read(dos, closed_behind_our_back, buffer, 1), 0);
    EXPECT_EQ(result(), 6);
}

}  // namespace
}  // namespace fileio
