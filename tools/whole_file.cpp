#include "tools/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string>
#include <utility>

#include "posix/transfer.h"
#include "tools/file_check.h"
#include "tools/output_path.h"

namespace tools {

namespace {

mode_t creation_mask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

posix::Problem too_large(const std::filesystem::path& path, const SizeLimit& limit) {
    return posix::Problem{"cannot read " + path.string() + ": it is larger than " + std::to_string(limit.most_bytes) +
                          " bytes, the most " + limit.what + " can be (" + limit.why + ")"};
}

// The rest of an open regular file of `size` bytes (by fstat), read as far as one byte past the
// limit: a file that grows meanwhile is read on in blocks.
posix::Result<std::vector<std::uint8_t>> read_bounded(int fd, std::uint64_t size, const std::filesystem::path& path,
                                                      const SizeLimit& limit) {
    constexpr std::uint64_t block_bytes = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::uint64_t wanted = size + 1;  // one byte more shows where it ends
    for (;;) {
        const std::size_t start = bytes.size();
        wanted = std::min<std::uint64_t>(wanted, limit.most_bytes + 1 - start);
        bytes.resize(start + wanted);
        const posix::Transfer transfer = posix::read_all(fd, std::span(bytes).subspan(start));
        bytes.resize(start + transfer.bytes);
        if (transfer.error != 0) return cannot("read", path, transfer.error);
        if (bytes.size() > limit.most_bytes) return too_large(path, limit);
        if (transfer.bytes < wanted) return bytes;
        wanted = block_bytes;
    }
}

}  // namespace

posix::Result<std::vector<std::uint8_t>> read_file_whole(const std::filesystem::path& path, const SizeLimit& limit) {
    const posix::Result<struct stat> checked = regular_file_status(path, "read");
    if (!checked) return posix::Problem{checked.problem()};
    if (static_cast<std::uint64_t>(checked.value().st_size) > limit.most_bytes) return too_large(path, limit);
    // Should the path be swapped for a FIFO since the check, O_NONBLOCK keeps the open from
    // waiting for a writer, and fstat tells; a regular file reads the same either way.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return cannot("read", path, errno);
    struct stat status {};
    posix::Result<std::vector<std::uint8_t>> bytes =
        ::fstat(fd, &status) != 0  ? cannot("read", path, errno)
        : !S_ISREG(status.st_mode) ? not_regular("read", path, status.st_mode)
                                   : read_bounded(fd, static_cast<std::uint64_t>(status.st_size), path, limit);
    ::close(fd);
    return bytes;
}

int write_and_close(int descriptor, std::span<const std::uint8_t> bytes, unsigned mode) {
    const posix::Transfer transfer = posix::write_all(descriptor, bytes);
    // A write that takes nothing without an error is a full disk.
    int error = transfer.bytes == bytes.size() ? 0 : transfer.error != 0 ? transfer.error : ENOSPC;
    if (error == 0 && ::fchmod(descriptor, static_cast<mode_t>(mode) & ~creation_mask()) != 0) error = errno;
    if (::close(descriptor) != 0 && error == 0) error = errno;
    return error;
}

posix::Result<void> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                     unsigned mode, std::span<const std::filesystem::path> inputs) {
    const posix::Result<std::filesystem::path> target = output_file(path, inputs);
    if (!target) return posix::Problem{target.problem()};
    const std::filesystem::path& file = target.value();
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    std::string temporary = (directory / ("." + file.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return cannot("write", path, errno);
    int error = write_and_close(descriptor, bytes, mode);
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return cannot("write", path, error);
    }
    return {};
}

}  // namespace tools
