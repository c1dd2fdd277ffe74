#include "tools/whole_file.h"

#include <gtest/gtest.h>

#include "testing/presentation_fixture.h"

namespace tools {
namespace {

// /proc files have no size to give (fstat says 0) and go on as they are read: the read stops one
// byte past the limit all the same.
TEST(WholeFile, AFileWithoutASizeIsReadNoFurtherThanItsLimit) {
    constexpr SizeLimit small{16, "a test file", "a test"};
    const posix::Result<std::vector<std::uint8_t>> cut = read_file_whole("/proc/self/status", small);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.problem(),
              "cannot read /proc/self/status: it is larger than 16 bytes, the most a test file can be (a test)");

    const posix::Result<std::vector<std::uint8_t>> whole = read_file_whole("/proc/self/status", manifest_limit);
    ASSERT_TRUE(whole.ok()) << whole.problem();
    EXPECT_GT(whole.value().size(), small.most_bytes);
}

TEST(WholeFile, AFileOfExactlyTheLimitIsRead) {
    testing_support::TemporaryDirectory directory;
    const auto path = directory.path() / "sixteen";
    testing_support::write_file(path, std::vector<std::uint8_t>(16, 0xA5));
    constexpr SizeLimit sixteen{16, "a test file", "a test"};
    const posix::Result<std::vector<std::uint8_t>> read = read_file_whole(path, sixteen);
    ASSERT_TRUE(read.ok()) << read.problem();
    EXPECT_EQ(read.value(), std::vector<std::uint8_t>(16, 0xA5));
    constexpr SizeLimit fifteen{15, "a test file", "a test"};
    EXPECT_FALSE(read_file_whole(path, fifteen).ok());
}

}  // namespace
}  // namespace tools
