#include "fileio/file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "fileio/dos_error.h"

namespace fileio {

namespace {

constexpr mode_t new_file_mode = 0666;  // narrowed by the umask, as for any new file

int open_flags(OpenMode mode) {
    switch (mode) {
    case OpenMode::read:
        return O_RDONLY;
    case OpenMode::create_read_write:
        return O_RDWR | O_CREAT | O_NOFOLLOW;
    case OpenMode::create_write:
        return O_WRONLY | O_CREAT | O_NOFOLLOW;
    }
    return O_RDONLY;
}

// A failure leaves its errno.
Descriptor open_retrying(const std::string& name, int flags) {
    int descriptor;
    do {
        descriptor = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, new_file_mode);
    } while (descriptor < 0 && errno == EINTR);
    return Descriptor(descriptor);
}

// O_NOFOLLOW fails with ELOOP both at a link in the name's last place and at a path whose links
// go round; only the first is a refusal.
bool is_symbolic_link(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool kind_is_taken(const struct stat& status, OpenMode mode) {
    if (S_ISREG(status.st_mode)) return true;
    return mode != OpenMode::read && S_ISCHR(status.st_mode);
}

// Reads and writes of a regular file wait as on any disk. A device keeps the non-blocking mode,
// in which the transfers wait for it themselves.
int make_blocking(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) return errno;
    return 0;
}

bool is_same_file(const struct stat& status, const Descriptor* other) {
    struct stat other_status {};
    return other != nullptr && other->is_open() && ::fstat(other->get(), &other_status) == 0 &&
           other_status.st_dev == status.st_dev && other_status.st_ino == status.st_ino;
}

// O_TRUNC would empty the file before it can be looked at.
int empty(int descriptor) {
    while (::ftruncate(descriptor, 0) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

OpenedFile open_file(const std::string& name, OpenMode mode, const Descriptor* spared) {
    const FileOperation operation = mode == OpenMode::read ? FileOperation::open : FileOperation::create;
    OpenedFile opened;
    opened.descriptor = open_retrying(name, open_flags(mode));
    if (!opened.descriptor.is_open()) {
        const int error = errno;
        opened.code = error == ELOOP && mode != OpenMode::read && is_symbolic_link(name)
                          ? access_denied
                          : dos_open_error_code(error, operation, name);
        return opened;
    }
    struct stat status {};
    if (::fstat(opened.descriptor.get(), &status) != 0) {
        opened.code = dos_error_code(errno, operation);
    } else if (!kind_is_taken(status, mode) || is_same_file(status, spared)) {
        opened.code = access_denied;
    } else if (S_ISREG(status.st_mode)) {
        int error = make_blocking(opened.descriptor.get());
        if (error == 0 && mode != OpenMode::read) error = empty(opened.descriptor.get());
        if (error != 0) opened.code = dos_error_code(error, operation);
    }
    if (opened.code != 0) opened.descriptor.close();
    return opened;
}

}  // namespace fileio
