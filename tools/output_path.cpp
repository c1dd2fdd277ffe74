#include "tools/output_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "tools/file_check.h"

namespace tools {

posix::Result<std::filesystem::path> follow_links(const std::filesystem::path& path) {
    // As many links as the kernel follows in one path before it gives ELOOP.
    constexpr int most_links = 40;
    std::filesystem::path current = path;
    for (int links = 0; links <= most_links; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno == ENOENT) return current;
            return cannot("write", path, errno);
        }
        if (!S_ISLNK(status.st_mode)) return current;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) return cannot("write", path, error.value());
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return cannot("write", path, ELOOP);
}

posix::Result<std::filesystem::path> output_file(const std::filesystem::path& path,
                                                 std::span<const std::filesystem::path> inputs) {
    // What the path names, links followed by the kernel: /dev/stdout is a FIFO or a terminal
    // here, even where its link leads to a name like "pipe:[1234]".
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        return posix::Problem{not_regular("write", path, status.st_mode).text +
                              " (outputs are written whole, by replacing a regular file)"};
    }
    if (exists) {
        if (const std::filesystem::path* input = same_file_among(status, inputs)) {
            return posix::Problem{"cannot write " + path.string() + ": it is " + input->string() +
                                  ", which this command reads"};
        }
    }
    posix::Result<std::filesystem::path> file = follow_links(path);
    // A link of /proc (/dev/stdout is one) may read as a name that is not the file's: that of a
    // removed file, or of another mount. Only a name that leads to the same file is replaced.
    const std::filesystem::path* found = file ? &file.value() : nullptr;
    if (exists && found != nullptr && same_file_among(status, std::span(found, 1)) == nullptr) {
        return posix::Problem{
            "cannot write " + path.string() +
            ": the file it leads to has no name here to replace (a removed file, or one of another mount)"};
    }
    return file;
}

}  // namespace tools
