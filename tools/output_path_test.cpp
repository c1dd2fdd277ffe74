#include "tools/output_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/temporary_directory.h"
#include "tools/whole_file.h"

namespace tools {
namespace {

constexpr uid_t follower = 1000;
constexpr uid_t owner = 2000;
constexpr uid_t stranger = 3000;

// Every way of the rule: only the link in a directory that is both sticky and writable by all
// is judged, and there only by its owner.
TEST(MayFollowLink, RefusesOnlyAStrangersLinkInASharedDirectory) {
    const struct {
        mode_t directory_mode;
        uid_t link_owner;
        bool followed;
    } cases[] = {
        {01777, stranger, false}, {01777, follower, true}, {01777, owner, true},     {01770, stranger, true},
        {00777, stranger, true},  {00755, stranger, true}, {01002, stranger, false},  // writable by all and sticky,
                                                                                      // whatever else
    };
    for (const auto& c : cases) {
        struct stat directory {};
        directory.st_mode = S_IFDIR | c.directory_mode;
        directory.st_uid = owner;
        struct stat link {};
        link.st_mode = S_IFLNK | 0777;
        link.st_uid = c.link_owner;
        EXPECT_EQ(may_follow_link(link, directory, follower), c.followed)
            << std::oct << c.directory_mode << std::dec << " link of " << c.link_owner;
    }
}

// The rule applied to real links: a link of another user's in a sticky directory writable by all
// is not followed, and the file it leads to keeps its bytes. Giving a link away takes root; a
// user's own links are followed either way.
TEST(FollowLinks, AppliesTheRuleForSharedDirectories) {
    const testing_support::TemporaryDirectory temporary;
    const auto shared = temporary.path() / "shared";
    const auto victim = temporary.path() / "victim";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::ofstream(victim) << "mine";
    const auto link = shared / "out.dat";
    std::filesystem::create_symlink(victim, link);

    const auto followed = follow_links(link);
    ASSERT_TRUE(followed) << followed.problem();
    EXPECT_EQ(followed.value(), victim);

    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user takes root";
    const uid_t other = ::geteuid() + 4242;
    ASSERT_EQ(::lchown(link.c_str(), other, static_cast<gid_t>(-1)), 0);
    const auto refused = follow_links(link);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.problem(), "cannot write " + link.string() + ": " + link.string() +
                                     " is a symbolic link in the shared directory " + shared.string() +
                                     " (sticky and writable by all) that neither you nor the directory's owner"
                                     " owns; it is not followed");
    EXPECT_FALSE(write_file_whole(link, std::vector<std::uint8_t>(10, 'x'), 0644));
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");

    // Followed again once the directory's owner is the link's, or the directory is not sticky.
    ASSERT_EQ(::chown(shared.c_str(), other, static_cast<gid_t>(-1)), 0);
    EXPECT_TRUE(follow_links(link));
    ASSERT_EQ(::chown(shared.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    EXPECT_TRUE(follow_links(link));
}

}  // namespace
}  // namespace tools
