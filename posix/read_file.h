#pragma once

// A whole file read into memory.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace posix {

struct FileContents {
    std::vector<std::uint8_t> bytes;  // the whole file; empty when it could not be read
    int error = 0;                    // errno of the open or read that failed; 0 when read whole
};

FileContents read_file(const std::filesystem::path& path);

}  // namespace posix
