#pragma once

// Whole transfers on a file descriptor. A read or write may move fewer bytes than asked, or be
// cut short by a signal; these carry on until all is moved, the file ends, or an error stops
// them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace posix {

struct Transfer {
    std::size_t bytes = 0;  // moved before the transfer ended
    int error = 0;          // errno of the call that stopped it; 0 when it was not an error
};

// Reads until `destination` is full or the file ends.
Transfer read_all(int fd, std::span<std::uint8_t> destination);

// Writes all of `source`, or stops at an error or when the file takes nothing more. A full
// non-blocking descriptor (a terminal another program left so) is waited for. Safe in a signal
// handler: it calls only write and poll.
Transfer write_all(int fd, std::span<const std::uint8_t> source);
Transfer write_all(int fd, std::string_view source);

}  // namespace posix
