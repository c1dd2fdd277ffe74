#pragma once

// Reading a player's program file and writing a bound copy of it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The file's bytes, or nothing with the reason in `problem`.
std::optional<std::vector<std::uint8_t>> read_program(const std::filesystem::path& path, std::string& problem);

// Writes the file whole or not at all (a temporary file beside it, renamed over it). Returns
// the reason of a failure, or nothing.
std::optional<std::string> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                            unsigned mode);
// A program file, with the run bits.
inline std::optional<std::string> write_program(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    return write_file_whole(path, bytes, 0755);
}

// The player beside the running program: "textdeck" in the same directory.
std::filesystem::path default_player_path();

}  // namespace tools
