#include "tools/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "posix/read_file.h"
#include "posix/transfer.h"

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
    posix::FileContents contents = posix::read_file(path);
    if (contents.error != 0) return cannot("read", path, contents.error);
    return std::move(contents.bytes);
}

Result<void> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                              unsigned mode) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return cannot("write", path, errno);
    const posix::Transfer transfer = posix::write_all(descriptor, std::span<const std::uint8_t>(bytes));
    // A write that takes nothing without an error is a full disk.
    const int saved_errno = transfer.error != 0 ? transfer.error : ENOSPC;
    const bool complete =
        transfer.bytes == bytes.size() && ::fchmod(descriptor, static_cast<mode_t>(mode) & ~creation_mask()) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = complete && closed ? errno : saved_errno;
        ::unlink(temporary.c_str());
        return cannot("write", path, error);
    }
    return {};
}

}  // namespace tools
