#include "fileio/descriptor.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include <gtest/gtest.h>

namespace fileio {
namespace {

int open_null() {
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    return descriptor;
}

bool is_open(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

TEST(Descriptor, ClosesWhenItsOwnerEnds) {
    int number;
    {
        const Descriptor owned(open_null());
        number = owned.get();
        EXPECT_TRUE(owned.is_open());
        EXPECT_TRUE(is_open(number));
    }
    EXPECT_FALSE(is_open(number));
}

TEST(Descriptor, MovesHandOverTheOneOwnership) {
    Descriptor first(open_null());
    const int number = first.get();
    Descriptor second(std::move(first));
    EXPECT_FALSE(first.is_open());
    EXPECT_EQ(second.get(), number);

    Descriptor third(open_null());
    const int replaced = third.get();
    third = std::move(second);
    EXPECT_FALSE(is_open(replaced)) << "the descriptor it held is closed";
    EXPECT_EQ(third.get(), number);
    EXPECT_TRUE(is_open(number));
}

TEST(Descriptor, ClosesOnceAndReleasesWithoutClosing) {
    Descriptor owned(open_null());
    const int number = owned.get();
    EXPECT_EQ(owned.close(), 0);
    EXPECT_FALSE(owned.is_open());
    EXPECT_FALSE(is_open(number));
    EXPECT_EQ(owned.close(), 0) << "nothing left to close";

    Descriptor kept(open_null());
    const int released = kept.release();
    EXPECT_FALSE(kept.is_open());
    EXPECT_TRUE(is_open(released));
    ::close(released);
}

// A descriptor closed behind the owner's back: the failed close is reported and the owner lets go.
TEST(Descriptor, AFailedCloseIsReportedAndStillReleases) {
    Descriptor stale(open_null());
    ::close(stale.get());
    EXPECT_EQ(stale.close(), EBADF);
    EXPECT_FALSE(stale.is_open());
}

}  // namespace
}  // namespace fileio
