#include "posix/transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <thread>
#include <vector>

namespace posix {
namespace {

struct Pipe {
    explicit Pipe(int flags = 0) { EXPECT_EQ(::pipe2(ends.data(), flags | O_CLOEXEC), 0); }
    ~Pipe() {
        close_read();
        close_write();
    }
    void close_read() { close_end(ends[0]); }
    void close_write() { close_end(ends[1]); }
    int read_fd() const { return ends[0]; }
    int write_fd() const { return ends[1]; }

private:
    static void close_end(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    std::array<int, 2> ends{-1, -1};
};

std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);  // no period of 2^n
    return bytes;
}

TEST(Transfer, ReadStopsWhereTheFileEnds) {
    Pipe pipe;
    EXPECT_EQ(write_all(pipe.write_fd(), "ten bytes!").bytes, 10U);
    pipe.close_write();
    std::array<std::uint8_t, 16> buffer{};
    const Transfer read = read_all(pipe.read_fd(), buffer);
    EXPECT_EQ(read.bytes, 10U);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 10), "ten bytes!");
}

// More than a pipe holds: the writer waits on the full non-blocking pipe while the reader drains
// it, in as many pieces as it comes.
TEST(Transfer, WritesAllToAFullNonBlockingDescriptor) {
    Pipe pipe(O_NONBLOCK);
    const std::vector<std::uint8_t> sent = pattern(1 << 20);
    std::vector<std::uint8_t> received(sent.size() + 1);
    Transfer read;
    std::thread reader([&] {
        ASSERT_EQ(::fcntl(pipe.read_fd(), F_SETFL, 0), 0);
        read = read_all(pipe.read_fd(), received);
    });
    const Transfer written = write_all(pipe.write_fd(), sent);
    pipe.close_write();
    reader.join();
    EXPECT_EQ(written.bytes, sent.size());
    EXPECT_EQ(written.error, 0);
    ASSERT_EQ(read.bytes, sent.size());
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), received.begin()));
}

TEST(Transfer, AnErrorStopsItWithItsErrno) {
    std::array<std::uint8_t, 4> buffer{};
    const Transfer read = read_all(-1, buffer);
    const Transfer written = write_all(-1, "data");
    EXPECT_EQ(read.bytes, 0U);
    EXPECT_EQ(read.error, EBADF);
    EXPECT_EQ(written.bytes, 0U);
    EXPECT_EQ(written.error, EBADF);
}

}  // namespace
}  // namespace posix
