#pragma once

// The DOS result codes that POSIX failures map onto.

#include <cstdint>
#include <string_view>

namespace fileio {

inline constexpr std::uint8_t file_not_found = 2;
inline constexpr std::uint8_t path_not_found = 3;
inline constexpr std::uint8_t too_many_open_files = 4;
inline constexpr std::uint8_t access_denied = 5;
inline constexpr std::uint8_t invalid_handle = 6;
inline constexpr std::uint8_t disk_read_error = 100;
inline constexpr std::uint8_t disk_write_error = 101;
inline constexpr std::uint8_t file_not_open = 103;

// Never 0 for a failure: an errno whose low byte is 0 gives 255.
std::uint8_t dos_error_code(int error);

// ENOENT from opening name means a missing file, unless the directory it should be in is
// missing, which DOS reports as a missing path.
std::uint8_t dos_open_error_code(int error, std::string_view name);

}  // namespace fileio
