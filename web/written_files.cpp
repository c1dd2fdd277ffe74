#include "web/written_files.h"

#include <system_error>

namespace web {

WrittenFiles::WrittenFiles(std::filesystem::path directory) : directory_(std::move(directory)), seen_(now()) {}

std::map<std::string, WrittenFiles::Seen> WrittenFiles::now() const {
    std::map<std::string, Seen> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory_, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code unreadable;
        // The player never writes through a link, so a link is never one of its exports.
        if (entry->is_symlink(unreadable) || !entry->is_regular_file(unreadable)) continue;
        const Seen seen{entry->file_size(unreadable), entry->last_write_time(unreadable)};
        if (!unreadable) files.emplace(entry->path().filename().string(), seen);
    }
    return files;
}

std::vector<std::string> WrittenFiles::look() {
    std::map<std::string, Seen> files = now();
    std::vector<std::string> changed;
    for (const auto& [name, seen] : files) {
        const auto before = seen_.find(name);
        if (before == seen_.end() || before->second != seen) changed.push_back(name);
    }
    seen_ = std::move(files);
    return changed;
}

}  // namespace web
