#pragma once

// A whole file read into memory, with limits for files named by someone else: a size past which
// the read stops, and a refusal of anything but a regular file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace posix {

struct ReadLimits {
    // A file of more bytes is refused: at once when its size says so, otherwise after reading
    // one byte past the limit (a pipe, a device, a file that grows).
    std::size_t max_bytes = std::numeric_limits<std::size_t>::max();
    // Refuse a FIFO, a device, a socket or a directory. The open does not wait for a FIFO's
    // writer, and nothing is read from what is refused.
    bool regular_only = false;
};

struct FileContents {
    std::vector<std::uint8_t> bytes;  // the whole file; empty when it could not be read
    int error = 0;                    // errno of the open or read that failed, EFBIG for a file larger than the
                                      // limit, EINVAL (EISDIR for a directory) for one refused as no regular file;
                                      // 0 when read whole
    std::optional<std::size_t> larger_than;  // the limit, when the file was larger
    const char* kind = nullptr;              // "a FIFO", "a directory", ... when refused as no file
    // Why the file was not read, after its name: "is a FIFO, not a file", "is larger than 16777216
    // bytes", or the system's words for the error. Empty when it was read whole.
    std::string problem() const;
};

FileContents read_file(const std::filesystem::path& path, const ReadLimits& limits = {});

}  // namespace posix
