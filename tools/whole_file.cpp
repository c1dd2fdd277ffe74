/*
 * Reads and writes whole files, handing failures back as values. A write settles its target first,
 * fills a temporary file in the target's directory, sets its permissions, closes it and renames it
 * into place. A failure at any step up to the rename therefore leaves the target as it was.
 */
#include "tools/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string>
#include <utility>

#include "posix/read_file.h"
#include "posix/transfer.h"
#include "tools/file_check.h"
#include "tools/output_path.h"

namespace tools {

namespace {

// umask() tells the old mask only while setting a new one, so it is cleared and put straight back;
// the mask is shared by the whole process.
mode_t creation_mask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

posix::Result<std::vector<std::uint8_t>> read_file_whole(const std::filesystem::path& path,
                                                         const posix::SizeLimit& limit) {
    return posix::read_file(path, {.limit = limit, .regular_only = true});
}

int write_and_close(int descriptor, std::span<const std::uint8_t> bytes, unsigned mode) {
    const posix::Transfer transfer = posix::write_all(descriptor, bytes);
    // A write that takes nothing without an error is a full disk.
    int error = transfer.bytes == bytes.size() ? 0 : transfer.error != 0 ? transfer.error : ENOSPC;
    // mkstemp makes the file private to its owner and fchmod ignores the umask, so the mask is
    // taken off here: 0666 under 022 gives 0644.
    if (error == 0 && ::fchmod(descriptor, static_cast<mode_t>(mode) & ~creation_mask()) != 0) error = errno;
    // The descriptor is closed whatever went before, and an earlier error is kept over one from
    // close.
    if (::close(descriptor) != 0 && error == 0) error = errno;
    return error;
}

posix::Result<void> write_file_whole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                                     unsigned mode, std::span<const std::filesystem::path> inputs) {
    const posix::Result<std::filesystem::path> target = output_file(path, inputs);
    if (!target) return posix::Problem{target.problem()};
    const std::filesystem::path& file = target.value();
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    // Being in the same directory keeps the rename within one file system, where it replaces the
    // target in a single step.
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
