#pragma once

// Reading a player's program file and writing a bound copy of it.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/result.h"
#include "tools/whole_file.h"

namespace tools {

Result<std::vector<std::uint8_t>> read_program(const std::filesystem::path& path);

// A program file, with the run bits, written whole or not at all.
inline Result<void> write_program(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    return write_file_whole(path, bytes, 0755);
}

// The player beside the running program: "textdeck" in the same directory.
std::filesystem::path default_player_path();

}  // namespace tools
