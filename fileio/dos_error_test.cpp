#include "fileio/dos_error.h"

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "fileio/error_messages.h"
#include "testing/test_machine.h"

namespace fileio {
namespace {

constexpr FileOperation all_operations[] = {FileOperation::open,  FileOperation::create, FileOperation::read,
                                            FileOperation::write, FileOperation::seek,   FileOperation::size,
                                            FileOperation::close};

TEST(DosErrorCode, ErrnosWithAMeaningOfTheirOwnMapOntoIt) {
    const struct {
        int error;
        int code;
    } cases[] = {
        {ENOENT, 2},  {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},   {ENFILE, 4},
        {EACCES, 5},  {EPERM, 5},    {EROFS, 5},        {ETXTBSY, 5},  {EISDIR, 5},   {EBUSY, 5},
        {EBADF, 6},   {EBADFD, 6},   {EXDEV, 17},       {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
        {ENXIO, 152}, {ENODEV, 152}, {ENOMEDIUM, 152},  {ENOMEM, 203}, {EFAULT, 204}, {EMEDIUMTYPE, 157},
    };
    for (const auto& c : cases) {
        for (const FileOperation operation : all_operations) {
            EXPECT_EQ(dos_error_code(c.error, operation), c.code)
                << c.error << " in operation " << static_cast<int>(operation);
        }
    }
}

// An errno that names no cause of its own is the failure of the operation that gave it.
TEST(DosErrorCode, OtherErrnosAreTheFailureOfTheOperation) {
    const struct {
        FileOperation operation;
        int io_error_code;     // EIO
        int other_error_code;  // EINVAL, ESPIPE, EOVERFLOW, EAGAIN, numbers past the known ones
    } cases[] = {
        {FileOperation::open, 100, 5},    {FileOperation::create, 101, 5}, {FileOperation::read, 100, 100},
        {FileOperation::write, 101, 101}, {FileOperation::seek, 156, 156}, {FileOperation::size, 100, 100},
        {FileOperation::close, 101, 101},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_error_code(EIO, c.operation), c.io_error_code) << static_cast<int>(c.operation);
        for (const int error : {EINVAL, ESPIPE, EOVERFLOW, EAGAIN, 0x100, 0x107, 4095}) {
            EXPECT_EQ(dos_error_code(error, c.operation), c.other_error_code)
                << error << " in operation " << static_cast<int>(c.operation);
        }
    }
}

// No failure is ever reported as success or shown without its message.
TEST(DosErrorCode, EveryErrnoGivesACodeWithAMessage) {
    for (int error = 1; error <= 200; ++error) {
        for (const FileOperation operation : all_operations) {
            const std::uint8_t code = dos_error_code(error, operation);
            EXPECT_NE(code, 0) << error;
            EXPECT_TRUE(error_message(code).has_value())
                << error << " in operation " << static_cast<int>(operation) << " gives " << int{code};
        }
    }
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
    for (const auto& c : cases) EXPECT_EQ(dos_open_error_code(ENOENT, FileOperation::open, c.name), c.code) << c.name;
    EXPECT_EQ(dos_open_error_code(EACCES, FileOperation::create, root + "/absent-dir/absent"), 5);
}

}  // namespace
}  // namespace fileio
