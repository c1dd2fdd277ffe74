#include "posix/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "posix/transfer.h"

namespace posix {

FileContents read_file(const std::filesystem::path& path) {
    FileContents contents;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        contents.error = errno;
        return contents;
    }
    // One read takes a file of the size fstat gives, and one byte more shows that it ended; a
    // file that grows meanwhile, or has no size to give, goes on in blocks.
    constexpr std::size_t block_bytes = 64 * 1024;
    struct stat status {};
    std::size_t wanted = block_bytes;
    if (::fstat(fd, &status) == 0 && status.st_size > 0) wanted = static_cast<std::size_t>(status.st_size) + 1;
    for (;;) {
        const std::size_t start = contents.bytes.size();
        contents.bytes.resize(start + wanted);
        const Transfer transfer = read_all(fd, std::span(contents.bytes).subspan(start));
        contents.bytes.resize(start + transfer.bytes);
        if (transfer.error != 0) {
            contents.error = transfer.error;
            contents.bytes.clear();
            break;
        }
        if (transfer.bytes < wanted) break;
        wanted = block_bytes;
    }
    ::close(fd);
    return contents;
}

}  // namespace posix
