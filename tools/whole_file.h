#pragma once

// Reading and writing files whole.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/result.h"

namespace tools {

// Every byte of the file.
Result<std::vector<std::uint8_t>> read_file_whole(const std::filesystem::path& path);

// Writes the file whole or not at all: a temporary file beside it, renamed over it.
Result<void> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, unsigned mode);

}  // namespace tools
