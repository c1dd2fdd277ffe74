#include "tools/name_tail.h"

#include <algorithm>
#include <string>

#include "player/loader.h"

namespace tools {

namespace {

constexpr std::size_t longest_kept_extension = player::TailName::capacity / 2;

bool continues_utf8_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The first characters of text, at most `most` bytes.
std::string_view first_characters(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    while (most > 0 && continues_utf8_character(text[most])) --most;
    return text.substr(0, most);
}

}  // namespace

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

PresentationName presentation_name(std::string_view file_name) {
    constexpr std::size_t most = player::TailName::capacity;
    if (file_name.size() <= most) return {std::string(file_name), false};
    const std::size_t dot = file_name.find_last_of('.');
    const bool keeps_extension =
        dot != std::string_view::npos && dot > 0 && file_name.size() - dot <= longest_kept_extension;
    if (!keeps_extension) return {std::string(first_characters(file_name, most)), true};
    const std::string_view extension = file_name.substr(dot);
    std::string name(first_characters(file_name.substr(0, dot), most - extension.size()));
    name += extension;
    return {name, true};
}

std::string shortened_name_warning(std::string_view file_name, std::string_view name) {
    return "the file's name \"" + std::string(file_name) + "\" is " + std::to_string(file_name.size()) +
           " characters long, more than the 20 a presentation's name holds; the presentation sees it as \"" +
           std::string(name) + "\", and its exports are named after that";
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
