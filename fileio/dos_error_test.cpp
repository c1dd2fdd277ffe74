#include "fileio/dos_error.h"

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "testing/test_machine.h"

namespace fileio {
namespace {

TEST(DosErrorCode, MapsErrnoOntoDosNumbers) {
    const struct {
        int error;
        int code;
    } cases[] = {
        {ENOENT, 2},      {ENOTDIR, 3},     {EMFILE, 4}, {ENFILE, 4},  {EACCES, 5},   {EPERM, 5},
        {EROFS, 5},       {ETXTBSY, 5},     {EISDIR, 5}, {EBADF, 6},   {ENOSPC, 101}, {EDQUOT, 101},
        {EINVAL, EINVAL}, {ESPIPE, ESPIPE}, {EIO, EIO},  {0x100, 255},  // low byte 0: still a failure
        {0x107, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_error_code(c.error), c.code) << c.error;
}

TEST(DosOpenErrorCode, MissingFileOrMissingDirectory) {
    const testing_support::TemporaryDirectory directory;
    const std::string root = directory.path().string();
    std::ofstream(directory.path() / "plain") << "x";
    const struct {
        std::string name;
        int code;
    } cases[] = {
        {"no-such-file-here", 2},  // relative: the current directory is there
        {root + "/absent", 2},
        {root + "/absent-dir/absent", 3},
        {root + "/a/b/c", 3},
        {root + "/plain/absent", 3},  // the "directory" is a file
        {"/absent-" + std::to_string(::getpid()), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_open_error_code(ENOENT, c.name), c.code) << c.name;
    EXPECT_EQ(dos_open_error_code(EACCES, root + "/absent-dir/absent"), 5);
}

}  // namespace
}  // namespace fileio
