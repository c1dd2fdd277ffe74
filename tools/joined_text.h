#pragma once

// Two string literals joined at compile time, for tables of std::string_view whose entries share
// a start and differ in their ends: the joined characters last as long as the program does, as a
// literal's do, so a view of them may sit in a constant table.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace tools {

// A string literal as a template argument.
template <std::size_t size>
struct LiteralText {
    // Implicit, so that a literal is the argument itself.
    constexpr LiteralText(const char (&text)[size]) { std::copy_n(text, size, chars.begin()); }
    constexpr std::string_view view() const { return {chars.data(), size - 1}; }

    std::array<char, size> chars{};
};

template <LiteralText first, LiteralText second>
inline constexpr auto joined_characters = [] {
    std::array<char, first.view().size() + second.view().size()> joined{};
    std::ranges::copy(second.view(), std::ranges::copy(first.view(), joined.begin()).out);
    return joined;
}();

template <LiteralText first, LiteralText second>
constexpr std::string_view joined_text() {
    return {joined_characters<first, second>.data(), joined_characters<first, second>.size()};
}

}  // namespace tools
