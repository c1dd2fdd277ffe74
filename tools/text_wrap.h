#pragma once

// Help text set in lines that a terminal of 80 columns shows without wrapping them itself: at
// most 79 columns, so that no line ends in the last column, where terminals differ.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr std::size_t help_width = 79;

// The columns a line of UTF-8 text takes: one a character.
std::size_t columns_of(std::string_view line);

// The words as lines of at most help_width columns, the first indented by `indent` spaces and
// the rest by `continued`; a word longer than a line has a line of its own. Each line ends in
// a line end.
std::string wrap_words(std::span<const std::string> words, std::size_t indent, std::size_t continued);

// Paragraphs separated by blank lines, each wrapped at `indent`, with a blank line between them.
// Within a paragraph any run of spaces and line ends separates words.
std::string wrap_paragraphs(std::string_view text, std::size_t indent);

}  // namespace tools
