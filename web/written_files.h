#pragma once

// The files that a program writes into a directory, seen from outside: the page offers each
// export as a download once the player has written it, without the player knowing of pages.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace web {

class WrittenFiles {
public:
    // The directory's regular files as they are now count as seen.
    explicit WrittenFiles(std::filesystem::path directory);

    // The names of the regular files made or changed (in size or time) since the last look, in
    // name order; never a symbolic link, whatever it leads to.
    std::vector<std::string> look();

private:
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Seen&) const = default;
    };
    std::map<std::string, Seen> now() const;

    std::filesystem::path directory_;
    std::map<std::string, Seen> seen_;
};

}  // namespace web
