/*
 * Checks the batch runner and the test for clashing outputs with made-up paths; no picture is
 * taken. The runner gets callbacks that record what they are given, and it is repeated with
 * several thread counts because its results must not depend on them.
 */
#include "tools/snapshot_batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

namespace tools {
namespace {

TEST(SnapshotBatch, EachFileIsTakenOnceAndFailuresComeInOrder) {
    std::vector<std::filesystem::path> inputs;
    for (int n = 0; n < 50; ++n) inputs.emplace_back("art/" + std::to_string(n) + ".ans");
    const std::vector<SnapshotJob> jobs = snapshot_jobs(inputs, "out");
    ASSERT_EQ(jobs.size(), 50U);
    EXPECT_EQ(jobs[7].output, std::filesystem::path("out/7.png"));
    // 0 must be raised to one thread, and 64 is more than the 50 jobs.
    for (const unsigned threads : {0U, 1U, 4U, 64U}) {
        std::mutex lock;
        std::multiset<std::filesystem::path> taken;
        // Filled without a lock: run_snapshots makes its progress calls one at a time. The set of
        // taken files needs one, since take runs on several threads at once.
        std::vector<std::size_t> counts;
        const std::vector<SnapshotFailure> failures = run_snapshots(
            jobs, threads,
            [&](const SnapshotJob& job) -> posix::Result<void> {
                {
                    const std::lock_guard<std::mutex> held(lock);
                    taken.insert(job.input);
                }
                if (job.input.stem().string().back() == '3') return posix::Problem{"no " + job.input.string()};
                return {};
            },
            [&](std::size_t done) { counts.push_back(done); });
        // The multiset keeps repeats, so 50 entries that are also 50 different paths mean each
        // file was taken exactly once.
        EXPECT_EQ(taken.size(), 50U) << threads;
        EXPECT_EQ(std::set<std::filesystem::path>(taken.begin(), taken.end()).size(), 50U) << threads;
        ASSERT_EQ(counts.size(), 50U) << threads;
        for (std::size_t at = 0; at < counts.size(); ++at) EXPECT_EQ(counts[at], at + 1) << threads;
        ASSERT_EQ(failures.size(), 5U) << threads;  // 3, 13, 23, 33, 43
        for (std::size_t at = 0; at < failures.size(); ++at) {
            EXPECT_EQ(failures[at].input, jobs[at * 10 + 3].input) << threads;
            EXPECT_EQ(failures[at].problem, "no " + jobs[at * 10 + 3].input.string()) << threads;
        }
    }
}

TEST(SnapshotBatch, TwoFilesOfOneNameWouldOverwriteEachOther) {
    // The outputs are A.png, B.png and A.ansi.png, all different.
    const std::vector<std::filesystem::path> distinct = {"a/A.ans", "b/B.ans", "A.ansi.xb"};
    EXPECT_TRUE(check_distinct_outputs(snapshot_jobs(distinct, "out")).ok());
    const std::vector<std::filesystem::path> same = {"a/A.ans", "B.bin", "b/A.xb"};
    // The slash at the end of the directory is not doubled when the name is joined on, so the
    // problem reads "out/A.png".
    const posix::Result<void> checked = check_distinct_outputs(snapshot_jobs(same, "out/"));
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.problem(), "a/A.ans and b/A.xb would both be pictured in out/A.png");
}

}  // namespace
}  // namespace tools
