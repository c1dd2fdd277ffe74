#pragma once

// Checks on a path before a command reads or writes it, and the problems they give, phrased for
// the user: "cannot read deck.dat: is a directory, not a regular file" (the kinds of file are
// named in posix/file_type.h). Only regular files are read or written whole; a FIFO or a device
// could block, never end, or take bytes that cannot be taken back.

#include <sys/stat.h>

#include <filesystem>
#include <span>

#include "posix/result.h"

namespace tools {

// "cannot VERB PATH: " and the text of errno `error`.
posix::Problem cannot(const char* verb, const std::filesystem::path& path, int error);

// "cannot VERB PATH: is a directory, not a regular file".
posix::Problem not_regular(const char* verb, const std::filesystem::path& path, mode_t mode);

// The status of the regular file at path, symbolic links followed, or why it cannot be VERBed.
// A stat never opens the file, so a FIFO or a device is refused without being touched.
posix::Result<struct stat> regular_file_status(const std::filesystem::path& path, const char* verb);

// The first of `paths` that names the file of `status` (the same device and inode), or null.
const std::filesystem::path* same_file_among(const struct stat& status, std::span<const std::filesystem::path> paths);

}  // namespace tools
