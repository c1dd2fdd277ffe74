#include "fileio/dos_error.h"

#include <sys/stat.h>
#include <cerrno>
#include <string>

namespace fileio {

namespace {

// An errno that names no cause of its own (EIO, EINVAL, ESPIPE, EOVERFLOW, ...) says that the
// operation failed; an open fails by being refused, unless the device failed it.
std::uint8_t failed_operation_code(int error, FileOperation operation) {
    switch (operation) {
    case FileOperation::open:
        return error == EIO ? disk_read_error : access_denied;
    case FileOperation::create:
        return error == EIO ? disk_write_error : access_denied;
    case FileOperation::read:
    case FileOperation::size:  // the size is read from the disk
        return disk_read_error;
    case FileOperation::write:
    case FileOperation::close:  // a close reports the writes that failed after they were taken
        return disk_write_error;
    case FileOperation::seek:
        return disk_seek_error;
    }
    return access_denied;
}

}  // namespace

std::uint8_t dos_error_code(int error, FileOperation operation) {
    switch (error) {
    case ENOENT:
        return file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:  // no path of that name can be there
    case ELOOP:         // the links lead nowhere
        return path_not_found;
    case EMFILE:
    case ENFILE:
        return too_many_open_files;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case EBUSY:
        return access_denied;
    case EBADF:
    case EBADFD:
        return invalid_handle;
    case EXDEV:
        return not_same_device;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file would outgrow what the disk takes
        return disk_write_error;
    case ENXIO:  // a device file without its device, a FIFO without a reader
    case ENODEV:
    case ENOMEDIUM:
        return drive_not_ready;
    case EMEDIUMTYPE:
        return unknown_media_type;
    case ENOMEM:
        return heap_overflow;
    case EFAULT:
        return invalid_pointer;
    default:
        return failed_operation_code(error, operation);
    }
}

std::uint8_t dos_open_error_code(int error, FileOperation operation, std::string_view name) {
    if (error != ENOENT) return dos_error_code(error, operation);
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string_view::npos) return file_not_found;  // the current directory exists
    const std::string directory(name.substr(0, slash == 0 ? 1 : slash));
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return path_not_found;
    return file_not_found;
}

}  // namespace fileio
