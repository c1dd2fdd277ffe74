/*
 * Takes the base directory the system names, or /tmp where it names none it can use, and has
 * mkdtemp create the directory.
 */
#include "tools/private_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <string>

#include "tools/file_check.h"

namespace tools {

posix::Result<PrivateDirectory> PrivateDirectory::make(std::string_view prefix) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // Fills in the X's inside pattern, which afterwards holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) return cannot("make a directory in", base, errno);
    return PrivateDirectory(pattern);
}

}  // namespace tools
