#include "tools/name_tail.h"

#include <algorithm>
#include <string>

#include "player/loader.h"

namespace tools {

posix::Result<void> check_tail_name(std::string_view name) {
    if (name.empty()) return posix::Problem{"the presentation's name is empty"};
    if (name.size() > player::TailName::capacity) {
        return posix::Problem{
            "the presentation's name \"" + std::string(name) + "\" is " + std::to_string(name.size()) +
            " characters long; a player holds at most 20 (rename the file, or copy it to a shorter name)"};
    }
    if (name.find('\0') != std::string_view::npos)
        return posix::Problem{"the presentation's name holds a NUL character"};
    return {};
}

bool ends_in_name_tail(std::span<const std::uint8_t> program) {
    const std::size_t block = tail_marker.size() + player::name_tail_size;
    return program.size() >= block &&
           std::equal(tail_marker.begin(), tail_marker.end(), program.end() - static_cast<std::ptrdiff_t>(block));
}

std::vector<std::uint8_t> with_name_tail(std::vector<std::uint8_t> program, std::string_view name) {
    if (ends_in_name_tail(program)) {
        program.resize(program.size() - player::name_tail_size);
    } else {
        program.insert(program.end(), tail_marker.begin(), tail_marker.end());
    }
    const std::size_t length = std::min(name.size(), player::TailName::capacity);
    program.push_back(static_cast<std::uint8_t>(length));
    program.insert(program.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    program.resize(program.size() + player::TailName::capacity - length, 0);
    return program;
}

}  // namespace tools
