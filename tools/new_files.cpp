#include "tools/new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "posix/file_type.h"
#include "tools/file_check.h"
#include "tools/output_path.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

constexpr unsigned file_mode = 0644;

// A rename that never replaces: a file that appeared since the check stays.
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    // A file system that cannot rename so: the check before the writes has to do.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Undoes what write_new_files did so far, when it fails.
struct Cleanup {
    std::filesystem::path directory;
    bool made_directory = false;
    std::filesystem::path temporary;
    std::vector<std::filesystem::path> moved;

    posix::Problem fail(const posix::Problem& problem) const {
        std::error_code ignored;
        for (const std::filesystem::path& file : moved) ::unlink(file.c_str());
        if (!temporary.empty()) std::filesystem::remove_all(temporary, ignored);
        if (made_directory) ::rmdir(directory.c_str());
        return problem;
    }
};

}  // namespace

posix::Result<void> write_new_files(const std::filesystem::path& directory, const std::vector<NewFile>& files) {
    const posix::Result<std::filesystem::path> followed = follow_links(directory);
    if (!followed) return posix::Problem{followed.problem()};
    Cleanup cleanup;
    cleanup.directory = followed.value();
    const std::filesystem::path& target = cleanup.directory;

    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT || ::mkdir(target.c_str(), 0777) != 0) return cannot("make", directory, errno);
        cleanup.made_directory = true;
    } else if (!S_ISDIR(status.st_mode)) {
        return posix::Problem{"cannot write into " + directory.string() + ": is " +
                              posix::file_type_name(status.st_mode) + ", not a directory"};
    } else {
        for (const NewFile& file : files) {
            struct stat existing {};
            if (::lstat((target / file.name).c_str(), &existing) == 0) {
                return posix::Problem{"cannot write into " + directory.string() + ": it already holds " + file.name +
                                      ", and no file is replaced (give a new or empty directory)"};
            }
        }
    }

    std::string temporary = (target / ".textdeck-new-XXXXXX").string();
    if (::mkdtemp(temporary.data()) == nullptr) return cleanup.fail(cannot("write into", directory, errno));
    cleanup.temporary = temporary;
    for (const NewFile& file : files) {
        const std::filesystem::path path = cleanup.temporary / file.name;
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file_mode);
        const int error = descriptor < 0 ? errno : write_and_close(descriptor, file.bytes, file_mode);
        if (error != 0) return cleanup.fail(cannot("write", directory / file.name, error));
    }
    for (const NewFile& file : files) {
        const std::filesystem::path destination = target / file.name;
        if (const int error = move_without_replacing(cleanup.temporary / file.name, destination); error != 0) {
            return cleanup.fail(cannot("write", directory / file.name, error));
        }
        cleanup.moved.push_back(destination);
    }
    ::rmdir(cleanup.temporary.c_str());
    return {};
}

}  // namespace tools
