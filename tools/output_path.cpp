#include "tools/output_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "tools/file_check.h"

namespace tools {

namespace {

std::filesystem::path directory_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool may_follow_link(const struct stat& link, const struct stat& directory, uid_t follower) {
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == follower || link.st_uid == directory.st_uid;
}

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
        const std::filesystem::path directory = directory_of(current);
        struct stat directory_status {};
        if (::stat(directory.c_str(), &directory_status) != 0) return cannot("write", path, errno);
        if (!may_follow_link(status, directory_status, ::geteuid())) {
            return posix::Problem{"cannot write " + path.string() + ": " + current.string() +
                                  " is a symbolic link in the shared directory " + directory.string() +
                                  " (sticky and writable by all) that neither you nor the directory's owner owns;"
                                  " it is not followed"};
        }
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
