#include "fileio/dos_error.h"

#include <sys/stat.h>
#include <cerrno>
#include <string>

namespace fileio {

std::uint8_t dos_error_code(int error) {
    switch (error) {
    case ENOENT:
        return file_not_found;
    case ENOTDIR:
        return path_not_found;
    case EMFILE:
    case ENFILE:
        return too_many_open_files;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
        return access_denied;
    case EBADF:
        return invalid_handle;
    case ENOSPC:
    case EDQUOT:
        return disk_write_error;
    default: {
        const auto low = static_cast<std::uint8_t>(error & 0xFF);
        return low != 0 ? low : 255;
    }
    }
}

std::uint8_t dos_open_error_code(int error, std::string_view name) {
    if (error != ENOENT) return dos_error_code(error);
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string_view::npos) return file_not_found;  // the current directory exists
    const std::string directory(name.substr(0, slash == 0 ? 1 : slash));
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return path_not_found;
    return file_not_found;
}

}  // namespace fileio
