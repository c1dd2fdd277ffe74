#pragma once

// Many snapshots at once, on every core: each thread takes the next file from a shared index, so
// that a slow file holds up no other. A file that fails is named with its problem and the rest
// go on.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "posix/result.h"

namespace tools {

struct SnapshotJob {
    std::filesystem::path input;
    std::filesystem::path output;
};

struct SnapshotFailure {
    std::filesystem::path input;
    std::string problem;
};

// The output of each input in `directory`: its name with the extension .png.
std::vector<SnapshotJob> snapshot_jobs(std::span<const std::filesystem::path> inputs,
                                       const std::filesystem::path& directory);

// Two inputs that would write the same picture ("A.ans" and "A.xb"), as a problem naming them.
posix::Result<void> check_distinct_outputs(std::span<const SnapshotJob> jobs);

// `take` is called once for every job, from `threads` threads (at least one) at once;
// `progress` after each, one call at a time, with the count done so far. The failures come in
// the order of the jobs.
std::vector<SnapshotFailure> run_snapshots(std::span<const SnapshotJob> jobs, unsigned threads,
                                           const std::function<posix::Result<void>(const SnapshotJob&)>& take,
                                           const std::function<void(std::size_t done)>& progress);

}  // namespace tools
