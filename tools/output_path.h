#pragma once

// Where an output goes. A symbolic link given as the output is written through: the bytes
// replace the file it names (or make it), and the link stays. Only a regular file is replaced,
// and never one the command reads.

#include <filesystem>
#include <span>

#include "posix/result.h"

namespace tools {

// The path that `path` names once every symbolic link at its end is followed; it may not exist
// yet (a link to a file still to be made).
posix::Result<std::filesystem::path> follow_links(const std::filesystem::path& path);

// The file that writing `path` replaces or makes: refused when it exists and is not a regular
// file, or is one of `inputs` (the files the command read).
posix::Result<std::filesystem::path> output_file(const std::filesystem::path& path,
                                                 std::span<const std::filesystem::path> inputs);

}  // namespace tools
