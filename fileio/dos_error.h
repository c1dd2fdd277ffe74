#pragma once

// The DOS result codes that POSIX failures map onto. Every failure maps onto a code whose message
// says what happened: an errno with a meaning of its own onto the code of that meaning, any other
// onto the failure of the operation itself (a read that failed is a disk read error).

#include <cstdint>
#include <string_view>

namespace fileio {

inline constexpr std::uint8_t file_not_found = 2;
inline constexpr std::uint8_t path_not_found = 3;
inline constexpr std::uint8_t too_many_open_files = 4;
inline constexpr std::uint8_t access_denied = 5;
inline constexpr std::uint8_t invalid_handle = 6;
inline constexpr std::uint8_t not_same_device = 17;
inline constexpr std::uint8_t disk_read_error = 100;
inline constexpr std::uint8_t disk_write_error = 101;
inline constexpr std::uint8_t file_not_open = 103;
inline constexpr std::uint8_t drive_not_ready = 152;
inline constexpr std::uint8_t disk_seek_error = 156;
inline constexpr std::uint8_t unknown_media_type = 157;
inline constexpr std::uint8_t heap_overflow = 203;
inline constexpr std::uint8_t invalid_pointer = 204;

// What was being done when the errno came: open an existing file, create or empty one, read,
// write, move (or ask for the position), ask for the size, close.
enum class FileOperation { open, create, read, write, seek, size, close };

// Never 0, and always a code that has a message.
std::uint8_t dos_error_code(int error, FileOperation operation);

// ENOENT from opening name means a missing file, unless the directory it should be in is
// missing, which DOS reports as a missing path.
std::uint8_t dos_open_error_code(int error, FileOperation operation, std::string_view name);

}  // namespace fileio
