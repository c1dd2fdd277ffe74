#include "tools/file_check.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "posix/file_type.h"

namespace tools {

posix::Problem cannot(const char* verb, const std::filesystem::path& path, int error) {
    return posix::Problem{std::string("cannot ") + verb + " " + path.string() + ": " + std::strerror(error)};
}

posix::Problem not_regular(const char* verb, const std::filesystem::path& path, mode_t mode) {
    return posix::Problem{std::string("cannot ") + verb + " " + path.string() + ": " + posix::not_regular_reason(mode)};
}

posix::Result<struct stat> regular_file_status(const std::filesystem::path& path, const char* verb) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return cannot(verb, path, errno);
    if (!S_ISREG(status.st_mode)) return not_regular(verb, path, status.st_mode);
    return status;
}

const std::filesystem::path* same_file_among(const struct stat& status, std::span<const std::filesystem::path> paths) {
    for (const std::filesystem::path& path : paths) {
        struct stat other {};
        if (::stat(path.c_str(), &other) == 0 && other.st_dev == status.st_dev && other.st_ino == status.st_ino) {
            return &path;
        }
    }
    return nullptr;
}

}  // namespace tools
