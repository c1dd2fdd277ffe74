#include "fileio/name_lookup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/test_machine.h"

namespace fileio {
namespace {

void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

TEST(NameLookup, TakesTheOneEntryThatDiffersOnlyInCase) {
    testing_support::TemporaryDirectory directory;
    const auto dir = directory.path().string() + "/";
    touch(directory.path() / "kalto.dat");
    touch(directory.path() / "Other.Dat");
    touch(directory.path() / "twice.dat");
    touch(directory.path() / "TWICE.dat");
    touch(directory.path() / "Exact.DAT");
    touch(directory.path() / "exact.dat");
    EXPECT_EQ(existing_file_name(dir + "KALTO.DAT"), dir + "kalto.dat");
    EXPECT_EQ(existing_file_name(dir + "other.dat"), dir + "Other.Dat");
    EXPECT_EQ(existing_file_name(dir + "Exact.DAT"), dir + "Exact.DAT");  // the exact name first
    EXPECT_EQ(existing_file_name(dir + "Twice.Dat"), dir + "Twice.Dat");  // two candidates: no guess
    EXPECT_EQ(existing_file_name(dir + "MISSING.DAT"), dir + "MISSING.DAT");
    EXPECT_EQ(existing_file_name(dir + "NODIR/KALTO.DAT"), dir + "NODIR/KALTO.DAT");
}

TEST(NameLookup, PlainNamesAreLookedUpInTheCurrentDirectory) {
    testing_support::TemporaryDirectory directory;
    touch(directory.path() / "deck.dat");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path());
    EXPECT_EQ(existing_file_name("DECK.DAT"), "deck.dat");
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace fileio
