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
#include "testing/temporary_directory.h"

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

constexpr SizeLimit limit_of(std::uint64_t bytes) { return {bytes, "a test file", "a test"}; }

TEST(ReadFile, ReadsAFileWhole) {
    const TemporaryDirectory directory;
    for (const std::size_t size : {0, 1, 200'001}) {
        const std::vector<std::uint8_t> bytes = pattern(size);
        write(directory.path() / "file", bytes);
        const Result<std::vector<std::uint8_t>> contents = read_file(directory.path() / "file");
        ASSERT_TRUE(contents) << contents.problem();
        EXPECT_EQ(contents.value(), bytes) << size;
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
    const Result<std::vector<std::uint8_t>> contents = read_file(fifo);
    writer.join();
    ASSERT_TRUE(contents) << contents.problem();
    EXPECT_EQ(contents.value(), sent);
}

TEST(ReadFile, SaysWhyItCannotRead) {
    const TemporaryDirectory directory;
    const std::filesystem::path missing = directory.path() / "missing";
    EXPECT_EQ(read_file(missing).problem(), "cannot read " + missing.string() + ": " + std::strerror(ENOENT));
    EXPECT_EQ(read_file(directory.path()).problem(),
              "cannot read " + directory.path().string() + ": " + std::strerror(EISDIR));
    EXPECT_EQ(read_file(missing, {.named = "the font " + missing.string()}).problem(),
              "cannot read the font " + missing.string() + ": " + std::strerror(ENOENT));
}

// Refused at once by the size fstat gives, regular files only or not; a file of exactly the
// limit is read.
TEST(ReadFile, RefusesAFileLargerThanTheLimit) {
    const TemporaryDirectory directory;
    const std::filesystem::path path = directory.path() / "file";
    write(path, pattern(1000));
    for (const bool regular_only : {false, true}) {
        const Result<std::vector<std::uint8_t>> whole = read_file(path, {limit_of(1000), regular_only});
        ASSERT_TRUE(whole) << whole.problem();
        EXPECT_EQ(whole.value(), pattern(1000));
        EXPECT_EQ(read_file(path, {limit_of(999), regular_only}).problem(),
                  "cannot read " + path.string() + ": is larger than 999 bytes, the most a test file can be (a test)");
    }
}

// A device has no size to give, and /proc files give 0 and go on as they are read: the read
// stops one byte past the limit all the same.
TEST(ReadFile, StopsReadingAFileWithoutASizeAtTheLimit) {
    EXPECT_EQ(read_file("/dev/zero", {limit_of(100'000)}).problem(),
              "cannot read /dev/zero: is larger than 100000 bytes, the most a test file can be (a test)");
    EXPECT_EQ(read_file("/proc/self/status", {limit_of(16), true}).problem(),
              "cannot read /proc/self/status: is larger than 16 bytes, the most a test file can be (a test)");
    const Result<std::vector<std::uint8_t>> whole = read_file("/proc/self/status", {limit_of(1 << 20), true});
    ASSERT_TRUE(whole) << whole.problem();
    EXPECT_GT(whole.value().size(), 16U);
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
    for (const Case& refused : {Case{fifo, "is a FIFO, not a regular file"},
                                Case{directory.path() / "zero.bin", "is a character device, not a regular file"},
                                Case{directory.path(), "is a directory, not a regular file"},
                                Case{directory.path() / "missing", std::strerror(ENOENT)}}) {
        EXPECT_EQ(read_file(refused.path, {.regular_only = true}).problem(),
                  "cannot read " + refused.path.string() + ": " + refused.problem);
    }
    const Result<std::vector<std::uint8_t>> file = read_file(directory.path() / "file", {.regular_only = true});
    ASSERT_TRUE(file) << file.problem();
    EXPECT_EQ(file.value(), pattern(10));
}

}  // namespace
}  // namespace posix
