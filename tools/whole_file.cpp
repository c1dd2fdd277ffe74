#include "tools/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace tools {

namespace {

mode_t creation_mask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

Problem cannot(const char* what, const std::filesystem::path& path, int error) {
    return Problem{std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error)};
}

}  // namespace

Result<std::vector<std::uint8_t>> read_file_whole(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return cannot("read", path, errno);
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> block{};
    for (;;) {
        const ssize_t count = ::read(descriptor, block.data(), block.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(descriptor);
            return cannot("read", path, error);
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), block.begin(), block.begin() + count);
    }
    ::close(descriptor);
    return bytes;
}

Result<void> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, unsigned mode) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return cannot("write", path, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) break;
        written += static_cast<std::size_t>(result);
    }
    const int saved_errno = errno;
    const bool complete = written == bytes.size() && ::fchmod(descriptor, static_cast<mode_t>(mode) & ~creation_mask()) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = complete && closed ? errno : saved_errno;
        ::unlink(temporary.c_str());
        return cannot("write", path, error);
    }
    return {};
}

}  // namespace tools
