#pragma once

// A directory of this process's own under the temporary directory, for a player that must run
// beside a presentation that is not where the user keeps it (show's, snapshot's shortened name).
// It goes, with all it holds, when the value goes or remove() is called.

#include <filesystem>
#include <string_view>
#include <system_error>

#include "posix/result.h"

namespace tools {

class PrivateDirectory {
public:
    // A new directory named "PREFIX-XXXXXX" in TMPDIR (or /tmp).
    static posix::Result<PrivateDirectory> make(std::string_view prefix);

    PrivateDirectory(PrivateDirectory&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    PrivateDirectory& operator=(PrivateDirectory&&) = delete;
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory() { remove(); }

    const std::filesystem::path& path() const { return path_; }
    void remove() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
        path_.clear();
    }

private:
    explicit PrivateDirectory(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace tools
