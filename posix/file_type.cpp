/*
 * Sorts a mode by its file type bits and builds the refusal text from the same names.
 */
#include "posix/file_type.h"

namespace posix {

const char* file_type_name(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    // Met only with a mode from lstat or the like, since stat follows links.
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file of an unknown type";
}

std::string not_regular_reason(mode_t mode) {
    return std::string("is ") + file_type_name(mode) + ", not a regular file";
}

}  // namespace posix
