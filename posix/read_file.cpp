#include "posix/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "posix/transfer.h"

namespace posix {

namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

FileContents failed(int error) {
    FileContents contents;
    contents.error = error;
    return contents;
}

FileContents too_large(std::size_t limit) {
    FileContents contents = failed(EFBIG);
    contents.larger_than = limit;
    return contents;
}

}  // namespace

std::string FileContents::problem() const {
    if (error == 0) return {};
    if (kind != nullptr) return std::string("is ") + kind + ", not a file";
    if (larger_than) return "is larger than " + std::to_string(*larger_than) + " bytes";
    return std::strerror(error);
}

FileContents read_file(const std::filesystem::path& path, const ReadLimits& limits) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (limits.regular_only ? O_NONBLOCK : 0));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failed(errno);

    struct stat status {};
    const bool has_status = ::fstat(fd, &status) == 0;
    if (limits.regular_only && !(has_status && S_ISREG(status.st_mode))) {
        const int error = !has_status ? errno : S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        FileContents refused = failed(error);
        if (has_status) refused.kind = kind_of(status.st_mode);
        return refused;
    }
    const bool sized = has_status && S_ISREG(status.st_mode) && status.st_size > 0;
    if (sized && static_cast<std::uintmax_t>(status.st_size) > limits.max_bytes) {
        ::close(fd);
        return too_large(limits.max_bytes);
    }

    // One read takes a file of the size fstat gives, and one byte more shows that it ended; a
    // file that grows meanwhile, or has no size to give, goes on in blocks. No read goes more
    // than one byte past the limit.
    constexpr std::size_t block_bytes = 64 * 1024;
    const std::size_t most =
        limits.max_bytes == std::numeric_limits<std::size_t>::max() ? limits.max_bytes : limits.max_bytes + 1;
    FileContents contents;
    std::size_t wanted = sized ? static_cast<std::size_t>(status.st_size) + 1 : block_bytes;
    while (contents.bytes.size() < most) {
        wanted = std::min(wanted, most - contents.bytes.size());
        const std::size_t start = contents.bytes.size();
        contents.bytes.resize(start + wanted);
        const Transfer transfer = read_all(fd, std::span(contents.bytes).subspan(start));
        contents.bytes.resize(start + transfer.bytes);
        if (transfer.error != 0) {
            ::close(fd);
            return failed(transfer.error);
        }
        if (transfer.bytes < wanted) break;
        wanted = block_bytes;
    }
    ::close(fd);
    if (contents.bytes.size() > limits.max_bytes) return too_large(limits.max_bytes);
    return contents;
}

}  // namespace posix
