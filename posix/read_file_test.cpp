#include "posix/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "posix/transfer.h"
#include "testing/test_machine.h"

namespace posix {
namespace {

using testing_support::TemporaryDirectory;

std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);  // no period of 2^n
    return bytes;
}

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ReadFile, ReadsAFileWhole) {
    const TemporaryDirectory directory;
    for (const std::size_t size : {0, 1, 200'001}) {
        const std::vector<std::uint8_t> bytes = pattern(size);
        write(directory.path() / "file", bytes);
        const FileContents contents = read_file(directory.path() / "file");
        EXPECT_EQ(contents.error, 0) << size;
        EXPECT_EQ(contents.bytes, bytes) << size;
    }
}

// A pipe gives no size: it is read block by block until the writer closes it.
TEST(ReadFile, ReadsAPipeToItsEnd) {
    const TemporaryDirectory directory;
    const std::filesystem::path fifo = directory.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::uint8_t> sent = pattern(200'000);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        write_all(fd, sent);
        ::close(fd);
    });
    const FileContents contents = read_file(fifo);
    writer.join();
    EXPECT_EQ(contents.error, 0);
    EXPECT_EQ(contents.bytes, sent);
}

TEST(ReadFile, SaysWhyItCannotRead) {
    const TemporaryDirectory directory;
    const FileContents missing = read_file(directory.path() / "missing");
    EXPECT_EQ(missing.error, ENOENT);
    const FileContents folder = read_file(directory.path());
    EXPECT_EQ(folder.error, EISDIR);
    EXPECT_TRUE(folder.bytes.empty());
}

TEST(ReadFile, RefusesAFileLargerThanTheLimit) {
    const TemporaryDirectory directory;
    const std::filesystem::path path = directory.path() / "file";
    write(path, pattern(1000));
    EXPECT_EQ(read_file(path, {.max_bytes = 1000}).bytes, pattern(1000));
    const FileContents larger = read_file(path, {.max_bytes = 999});
    EXPECT_EQ(larger.error, EFBIG);
    EXPECT_TRUE(larger.bytes.empty());
    EXPECT_EQ(larger.problem(), "is larger than 999 bytes");
}

// A device has no size to give: the read stops one byte past the limit.
TEST(ReadFile, StopsReadingADeviceWithoutEndAtTheLimit) {
    const FileContents endless = read_file("/dev/zero", {.max_bytes = 100'000});
    EXPECT_EQ(endless.error, EFBIG);
    EXPECT_EQ(endless.problem(), "is larger than 100000 bytes");
}

TEST(ReadFile, ReadsOnlyRegularFilesWhenAsked) {
    const TemporaryDirectory directory;
    const std::filesystem::path fifo = directory.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", directory.path() / "zero.bin");
    write(directory.path() / "file", pattern(10));
    struct Case {
        std::filesystem::path path;
        const char* problem;
    };
    // The FIFO has no writer: an open that waited for one would never return.
    for (const Case& refused :
         {Case{fifo, "is a FIFO, not a file"}, Case{directory.path() / "zero.bin", "is a character device, not a file"},
          Case{directory.path(), "is a directory, not a file"}}) {
        const FileContents contents = read_file(refused.path, {.regular_only = true});
        EXPECT_NE(contents.error, 0) << refused.path;
        EXPECT_TRUE(contents.bytes.empty()) << refused.path;
        EXPECT_EQ(contents.problem(), refused.problem);
    }
    EXPECT_EQ(read_file(directory.path(), {.regular_only = true}).error, EISDIR);
    EXPECT_EQ(read_file(directory.path() / "file", {.regular_only = true}).bytes, pattern(10));
    EXPECT_EQ(read_file(directory.path() / "missing", {.regular_only = true}).problem(), std::strerror(ENOENT));
}

}  // namespace
}  // namespace posix
