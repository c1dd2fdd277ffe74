/*
 * Runs one job for each input file on a pool of threads. Inputs are first paired with output
 * names, and the pairs can then be checked for two that name the same output. The run itself
 * shares an atomic index from which the threads draw jobs, a slot for each job's problem, and a
 * locked counter for progress. Problems are gathered after the threads have been joined.
 */
#include "tools/snapshot_batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tools {

std::vector<SnapshotJob> snapshot_jobs(std::span<const std::filesystem::path> inputs,
                                       const std::filesystem::path& directory) {
    std::vector<SnapshotJob> jobs;
    jobs.reserve(inputs.size());
    for (const std::filesystem::path& input : inputs) {
        std::filesystem::path name = input.filename();
        // Only the last extension is replaced: "A.ansi.xb" becomes "A.ansi.png".
        name.replace_extension(".png");
        jobs.push_back({input, directory / name});
    }
    return jobs;
}

posix::Result<void> check_distinct_outputs(std::span<const SnapshotJob> jobs) {
    std::map<std::filesystem::path, const SnapshotJob*> writers;
    for (const SnapshotJob& job : jobs) {
        // Paths are compared in normal form, so "out/./A.png" and "out/A.png" count as one. The
        // map points into jobs, so the problem can name the earlier input first.
        const auto [found, added] = writers.emplace(job.output.lexically_normal(), &job);
        if (!added) {
            return posix::Problem{found->second->input.string() + " and " + job.input.string() +
                                  " would both be pictured in " + job.output.string()};
        }
    }
    return {};
}

std::vector<SnapshotFailure> run_snapshots(std::span<const SnapshotJob> jobs, unsigned threads,
                                           const std::function<posix::Result<void>(const SnapshotJob&)>& take,
                                           const std::function<void(std::size_t done)>& progress) {
    // Each thread writes only the slot of the index it drew, so the slots need no lock. They are
    // read after the joins.
    std::vector<std::optional<std::string>> problems(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex progress_lock;
    std::size_t done = 0;
    const auto work = [&] {
        for (std::size_t index = next++; index < jobs.size(); index = next++) {
            const posix::Result<void> taken = take(jobs[index]);
            if (!taken) problems[index] = taken.problem();
            // The count rises under the same lock that covers the call, so progress sees 1, 2, 3
            // and so on in order.
            const std::lock_guard<std::mutex> lock(progress_lock);
            progress(++done);
        }
    };
    // With 50 jobs, 0 threads become 1 and 64 become 50. The inner max keeps the upper bound at 1
    // when there are no jobs, as clamp needs, and keeps count - 1 from wrapping around.
    const auto count =
        static_cast<std::size_t>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(jobs.size(), 1)));
    std::vector<std::thread> workers;
    workers.reserve(count - 1);
    for (std::size_t worker = 1; worker < count; ++worker) workers.emplace_back(work);
    // The calling thread is one of the workers, so a count of 4 starts three more.
    work();
    for (std::thread& worker : workers) worker.join();

    std::vector<SnapshotFailure> failures;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        if (problems[index]) failures.push_back({jobs[index].input, *problems[index]});
    }
    return failures;
}

}  // namespace tools
