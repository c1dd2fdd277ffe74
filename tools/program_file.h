#pragma once

// Reading a player's program file and writing a bound copy of it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "posix/result.h"
#include "tools/whole_file.h"

namespace tools {

// Any program file: a freshly linked player has no name tail yet.
posix::Result<std::vector<std::uint8_t>> read_program(const std::filesystem::path& path);

// A textdeck player's program file: one that ends in the marker and a name tail. Binding
// anything else would write a program that cannot tell what to play.
posix::Result<std::vector<std::uint8_t>> read_player(const std::filesystem::path& path);

// A program file, with the run bits, written whole or not at all; never one of `inputs`.
inline posix::Result<void> write_program(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                         std::span<const std::filesystem::path> inputs = {}) {
    return write_file_whole(path, bytes, 0755, inputs);
}

// The player beside the running program: "textdeck" in the same directory.
std::filesystem::path default_player_path();

}  // namespace tools
