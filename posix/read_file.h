#pragma once

// A whole file read into memory, with limits for files named by someone else: a size past which
// the read stops, and a refusal of anything but a regular file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "posix/result.h"

namespace posix {

// The most bytes a kind of file may hold, and why, for the problem that refuses a larger one:
// "cannot read deck.toml: is larger than 67108864 bytes, the most a manifest can be (WHY)".
struct SizeLimit {
    std::uint64_t most_bytes;
    std::string_view what;  // "a manifest"
    std::string_view why;   // why no more
};

struct ReadOptions {
    // A file of more bytes is refused: at once when its size says so, otherwise after reading
    // one byte past the limit (a pipe, a device, a file that grows). None: read to its end.
    std::optional<SizeLimit> limit{};
    // Refuse a FIFO, a device, a socket or a directory, from its status alone: nothing is
    // opened that could wait for a writer, and nothing is read from what is refused.
    bool regular_only = false;
    // How a problem names the file, "cannot read NAMED: ...": the path when empty.
    std::string named{};
};

// Every byte of the file, or a problem: "cannot read deck.dat: No such file or directory", "...:
// is a FIFO, not a regular file", "...: is larger than ...".
Result<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path, const ReadOptions& options = {});

}  // namespace posix
