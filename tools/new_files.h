#pragma once

// Writing a set of new files into a directory, all of them or none: unpack's output. The
// directory is made when it is missing; an existing one may hold other files, but none of the
// names to be written, for nothing a user has is ever replaced. The files are written into a
// temporary directory inside it and moved into place once every one is whole, so that a full
// disk or a failed write leaves the directory as it was (and a directory made for them is
// removed again).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "posix/result.h"

namespace tools {

struct NewFile {
    std::string name;  // a plain file name, no directory
    std::vector<std::uint8_t> bytes;
};

// A symbolic link given as the directory is followed to the directory it names.
posix::Result<void> write_new_files(const std::filesystem::path& directory, const std::vector<NewFile>& files);

}  // namespace tools
