#include "tools/text_wrap.h"

namespace tools {

namespace {

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::size_t position = 0;
    while ((position = text.find_first_not_of(" \n", position)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \n", position), text.size());
        words.emplace_back(text.substr(position, end - position));
        position = end;
    }
    return words;
}

}  // namespace

std::size_t columns_of(std::string_view line) {
    std::size_t columns = 0;
    for (const char byte : line) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return columns;
}

std::string wrap_words(std::span<const std::string> words, std::size_t indent, std::size_t continued) {
    std::string text;
    std::string line(indent, ' ');
    std::size_t line_start = line.size();  // where the line's words begin
    for (const std::string& word : words) {
        if (line.size() > line_start && columns_of(line) + 1 + columns_of(word) > help_width) {
            text += line + "\n";
            line.assign(continued, ' ');
            line_start = line.size();
        }
        if (line.size() > line_start) line += ' ';
        line += word;
    }
    if (line.size() > line_start) text += line + "\n";
    return text;
}

std::string wrap_paragraphs(std::string_view text, std::size_t indent) {
    std::string wrapped;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t blank = text.find("\n\n", position);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        const std::vector<std::string> words = words_of(text.substr(position, end - position));
        if (!words.empty()) {
            if (!wrapped.empty()) wrapped += "\n";
            wrapped += wrap_words(words, indent, indent);
        }
        position = end == text.size() ? end : end + 2;
    }
    return wrapped;
}

}  // namespace tools
