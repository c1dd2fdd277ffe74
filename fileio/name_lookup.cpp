#include "fileio/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "console/ascii.h"

namespace fileio {

std::string existing_file_name(std::string_view name) {
    std::string given(name);
    struct stat status {};
    if (given.empty() || ::lstat(given.c_str(), &status) == 0) return given;

    const std::size_t slash = name.find_last_of('/');
    const std::string directory = slash == std::string_view::npos ? "." : std::string(name.substr(0, slash + 1));
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(directory.c_str()), ::closedir);
    if (!entries) return given;

    std::string match;
    int matches = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (console::ascii_iequal(entry->d_name, base)) {
            match = entry->d_name;
            ++matches;
        }
    }
    if (matches != 1) return given;
    return slash == std::string_view::npos ? match : directory + match;
}

}  // namespace fileio
