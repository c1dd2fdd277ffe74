#include "posix/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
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

}  // namespace
}  // namespace posix
