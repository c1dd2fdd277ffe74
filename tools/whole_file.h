#pragma once

// Reading and writing regular files whole.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "posix/read_file.h"
#include "posix/result.h"

namespace tools {

// Every byte of the regular file, which holds at most limit.most_bytes (tools/input_limits.h).
// Anything else (a directory, a FIFO, a device) is refused without being opened.
posix::Result<std::vector<std::uint8_t>> read_file_whole(const std::filesystem::path& path,
                                                         const posix::SizeLimit& limit);

// Writes the file whole or not at all: a temporary file beside it, renamed over it. A symbolic
// link is written through (see output_path.h); anything but a regular file, and any of
// `inputs`, is refused.
posix::Result<void> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                     unsigned mode, std::span<const std::filesystem::path> inputs = {});

// Writes bytes to the open file, gives it `mode` (less the umask) and closes it: 0, or the errno
// of the step that failed.
int write_and_close(int descriptor, std::span<const std::uint8_t> bytes, unsigned mode);

}  // namespace tools
