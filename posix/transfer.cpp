#include "posix/transfer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace posix {

namespace {

// A single call takes at most SSIZE_MAX bytes.
std::size_t chunk(std::size_t left) { return std::min<std::size_t>(left, SSIZE_MAX); }

void wait_writable(int fd) {
    pollfd wait{fd, POLLOUT, 0};
    ::poll(&wait, 1, 100);
}

}  // namespace

Transfer read_all(int fd, std::span<std::uint8_t> destination) {
    Transfer transfer;
    while (transfer.bytes < destination.size()) {
        const ssize_t got = ::read(fd, destination.data() + transfer.bytes, chunk(destination.size() - transfer.bytes));
        if (got < 0) {
            if (errno == EINTR) continue;
            transfer.error = errno;
            break;
        }
        if (got == 0) break;
        transfer.bytes += static_cast<std::size_t>(got);
    }
    return transfer;
}

Transfer write_all(int fd, std::span<const std::uint8_t> source) {
    Transfer transfer;
    while (transfer.bytes < source.size()) {
        const ssize_t put = ::write(fd, source.data() + transfer.bytes, chunk(source.size() - transfer.bytes));
        if (put < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait_writable(fd);
                continue;
            }
            transfer.error = errno;
            break;
        }
        if (put == 0) break;
        transfer.bytes += static_cast<std::size_t>(put);
    }
    return transfer;
}

Transfer write_all(int fd, std::string_view source) {
    return write_all(fd, std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size()));
}

}  // namespace posix
