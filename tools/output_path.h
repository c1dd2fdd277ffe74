#pragma once

// Where an output goes. A symbolic link given as the output is written through: the bytes
// replace the file it names (or make it), and the link stays. Only a regular file is replaced,
// and never one the command reads.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <span>

#include "posix/result.h"

namespace tools {

// Whether `follower` may follow the link `link` that lies in `directory`, by the kernel's rule
// for shared directories (fs.protected_symlinks): in a sticky world-writable directory such as
// /tmp, only a link that its follower or the directory's owner owns. Another user's link planted
// there would otherwise lead an output onto any file the follower may write.
bool may_follow_link(const struct stat& link, const struct stat& directory, uid_t follower);

// The path that `path` names once every symbolic link at its end is followed; it may not exist
// yet (a link to a file still to be made). The links are followed here, by reading them, so
// may_follow_link is asked of each, with the effective user as the follower.
posix::Result<std::filesystem::path> follow_links(const std::filesystem::path& path);

// The file that writing `path` replaces or makes: refused when it exists and is not a regular
// file, or is one of `inputs` (the files the command read).
posix::Result<std::filesystem::path> output_file(const std::filesystem::path& path,
                                                 std::span<const std::filesystem::path> inputs);

}  // namespace tools
