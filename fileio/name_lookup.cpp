#include "fileio/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace fileio {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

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
        if (same_ignoring_case(entry->d_name, base)) {
            match = entry->d_name;
            ++matches;
        }
    }
    if (matches != 1) return given;
    return slash == std::string_view::npos ? match : directory + match;
}

}  // namespace fileio
