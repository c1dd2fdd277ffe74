#include "posix/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "posix/file_type.h"
#include "posix/transfer.h"

namespace posix {

namespace {

constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

std::string larger_reason(const SizeLimit& limit) {
    return "is larger than " + std::to_string(limit.most_bytes) + " bytes, the most " + std::string(limit.what) +
           " can be (" + std::string(limit.why) + ")";
}

// Why a file of this status is not read, from the status alone; nothing when it may be read.
std::optional<std::string> refusal(const struct stat& status, const ReadOptions& options) {
    if (options.regular_only && !S_ISREG(status.st_mode)) return not_regular_reason(status.st_mode);
    if (options.limit && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) > options.limit->most_bytes) {
        return larger_reason(*options.limit);
    }
    return std::nullopt;
}

// Reads the open file to its end, or as far as one byte past `most`: 0, or the errno of the
// read that failed. One read takes a file of the size fstat gives (`size`), and one byte more
// shows that it ended; a file that grows meanwhile, or has no size to give, goes on in blocks.
int read_to_end(int fd, std::uint64_t size, std::uint64_t most, std::vector<std::uint8_t>& bytes) {
    constexpr std::uint64_t block_bytes = 64 * 1024;
    const std::uint64_t stop = most == unlimited ? most : most + 1;
    std::uint64_t wanted = size > 0 ? size + 1 : block_bytes;
    while (bytes.size() < stop) {
        wanted = std::min(wanted, stop - bytes.size());
        const std::size_t start = bytes.size();
        bytes.resize(start + static_cast<std::size_t>(wanted));
        const Transfer transfer = read_all(fd, std::span(bytes).subspan(start));
        bytes.resize(start + transfer.bytes);
        if (transfer.error != 0) return transfer.error;
        if (transfer.bytes < wanted) break;
        wanted = block_bytes;
    }
    return 0;
}

}  // namespace

Result<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path, const ReadOptions& options) {
    const auto cannot = [&](const std::string& reason) {
        return Problem{"cannot read " + (options.named.empty() ? path.string() : options.named) + ": " + reason};
    };
    // Only a regular file is opened: a stat never opens what it looks at.
    if (options.regular_only) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return cannot(std::strerror(errno));
        if (const std::optional<std::string> refused = refusal(status, options)) return cannot(*refused);
    }
    // Should the path be swapped for a FIFO since the stat, O_NONBLOCK keeps the open from waiting
    // for a writer, and fstat tells; a regular file reads the same either way.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (options.regular_only ? O_NONBLOCK : 0));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return cannot(std::strerror(errno));

    struct stat status {};
    std::optional<std::string> failure;
    std::vector<std::uint8_t> bytes;
    if (::fstat(fd, &status) != 0) {
        failure = std::strerror(errno);
    } else {
        failure = refusal(status, options);
    }
    if (!failure) {
        const std::uint64_t size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
        const std::uint64_t most = options.limit ? options.limit->most_bytes : unlimited;
        if (const int error = read_to_end(fd, size, most, bytes); error != 0) {
            failure = std::strerror(error);
        } else if (bytes.size() > most) {
            failure = larger_reason(*options.limit);
        }
    }
    ::close(fd);
    if (failure) return cannot(*failure);
    return bytes;
}

}  // namespace posix
