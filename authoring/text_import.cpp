#include "authoring/text_import.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/screen_geometry.h"
#include "console/utf8.h"

namespace authoring {

namespace {

constexpr auto columns = static_cast<std::size_t>(console::screen_columns);
constexpr char32_t no_break_space = 0xA0;

using console::Utf8Character;

// A character of the text may be cut short by the end of the text, which leaves it as broken
// as any other: each broken character is one problem, however many bytes it spans.
Utf8Character character_at(std::string_view text, std::size_t at) { return console::decode_utf8(text.substr(at)); }

bool valid(const Utf8Character& character) { return character.status == Utf8Character::Status::valid; }

std::optional<std::uint8_t> cp437_of(char32_t code_point) {
    if (code_point == no_break_space) return 0xFF;
    return console::unicode_to_cp437(code_point);
}

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string not_utf8(std::string_view text, const Utf8Character& decoded, std::size_t at) {
    std::string bytes;
    for (std::size_t i = 0; i < decoded.length; ++i) {
        bytes += (i == 0 ? "" : " ") + hex(static_cast<unsigned char>(text[at + i]), 2) + "h";
    }
    return "not UTF-8 (" + bytes + ")";
}

// Converts one character at `at`: its code, or nullopt with what is wrong in `problem`.
std::optional<std::uint8_t> convert(std::string_view text, std::size_t at, const Utf8Character& decoded,
                                    std::string& problem) {
    if (!valid(decoded)) {
        problem = not_utf8(text, decoded, at);
        return std::nullopt;
    }
    const auto code = cp437_of(decoded.code_point);
    if (!code) problem = described_character(decoded.code_point) + " has no code page 437 form";
    return code;
}

}  // namespace

std::string TextNote::located() const {
    return "line " + std::to_string(line) + (column > 0 ? ", column " + std::to_string(column) : "") + ": " + text;
}

void TextNotes::add(TextNote note) {
    if (count++ < most_kept) first.push_back(std::move(note));
}

std::string described_character(char32_t code_point) {
    const std::string number = "U+" + hex(static_cast<unsigned>(code_point), 4);
    if (code_point < 0x20 || code_point == 0x7F || (code_point >= 0x80 && code_point < 0xA0)) return number;
    std::string quoted = "\"";
    console::append_utf8(quoted, code_point);
    return quoted + "\" (" + number + ")";
}

TextImport import_text(std::string_view text, std::uint8_t attribute) {
    TextImport result;
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    std::size_t line_number = 0;
    while (!text.empty()) {
        if (++line_number > console::max_screen_lines) {
            result.problems.add({line_number, 0,
                                 "the text runs past line " + std::to_string(console::max_screen_lines) +
                                     ", the most lines a screen holds"});
            break;
        }
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);

        const std::size_t start = result.image.size();
        for (std::size_t cell = 0; cell < columns; ++cell) {
            result.image.push_back(' ');
            result.image.push_back(attribute);
        }
        std::size_t column = 0;  // 0-based screen column; runs past the line's end
        std::size_t width = 0;   // up to the last character that is no blank
        std::size_t character = 0;
        for (std::size_t at = 0; at < line.size();) {
            ++character;
            const Utf8Character decoded = character_at(line, at);
            if (valid(decoded) && decoded.code_point == '\t') {
                column = (column / 8 + 1) * 8;
                at += decoded.length;
                continue;
            }
            std::string problem;
            const std::uint8_t code = convert(line, at, decoded, problem).value_or('?');
            if (!problem.empty()) result.problems.add({line_number, character, problem});
            at += decoded.length;
            if (column < columns) result.image[start + column * console::cell_bytes] = code;
            ++column;
            if (code != ' ' && code != 0xFF) width = column;
        }
        if (width > columns) {
            result.cut_lines.add({line_number, 0,
                                  "the line is " + std::to_string(width) + " columns wide; it is cut at column " +
                                      std::to_string(columns)});
        }
    }
    return result;
}

std::optional<std::string> utf8_to_cp437(std::string_view text, std::string& problem) {
    std::string bytes;
    std::size_t character = 0;
    for (std::size_t at = 0; at < text.size();) {
        ++character;
        const Utf8Character decoded = character_at(text, at);
        std::string what;
        const auto code = convert(text, at, decoded, what);
        if (!code) {
            problem = "character " + std::to_string(character) + ": " + what;
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*code));
        at += decoded.length;
    }
    return bytes;
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        console::append_utf8(text, code == 0xFF ? no_break_space : console::cp437_to_unicode[code]);
    }
    return text;
}

}  // namespace authoring
