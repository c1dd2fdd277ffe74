#pragma once

// The kinds of file a path can name, in the words a problem uses for them: where only a regular
// file will do, a FIFO could wait for a writer, a device never end, and a directory holds no
// bytes to read.

#include <sys/stat.h>

#include <string>

namespace posix {

// "a regular file", "a directory", "a FIFO", "a character device", ...
const char* file_type_name(mode_t mode);

// Why a file of `mode` is refused where only a regular file will do: "is a FIFO, not a regular
// file", to follow "cannot read PATH: ".
std::string not_regular_reason(mode_t mode);

}  // namespace posix
