#include "authoring/text_import.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/screen_geometry.h"

namespace authoring {

namespace {

constexpr auto columns = static_cast<std::size_t>(console::screen_columns);
constexpr char32_t no_break_space = 0xA0;

struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 1;  // bytes taken, also when not valid
    bool valid = false;
};

// One character of UTF-8 at `at`. A broken one takes its lead byte and the continuation bytes
// after it, so that it makes one problem rather than several.
Decoded decode_utf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code_point = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, smallest = 0x10000;
    }
    const std::size_t longest = length > 0 ? length : 4;
    std::size_t taken = 1;
    while (taken < longest && at + taken < text.size() && (byte(at + taken) & 0xC0) == 0x80) {
        code_point = (code_point << 6) | (byte(at + taken) & 0x3F);
        ++taken;
    }
    const bool valid = length > 0 && taken == length && code_point >= smallest && code_point <= 0x10FFFF &&
                       (code_point < 0xD800 || code_point > 0xDFFF);
    return {code_point, valid ? length : taken, valid};
}

std::optional<std::uint8_t> cp437_of(char32_t code_point) {
    if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
    if (code_point == no_break_space) return 0xFF;
    // Codes 0 and FFh show as U+0020, which the printable range above already took.
    for (std::size_t code = 1; code < 0xFF; ++code) {
        if (console::cp437_to_unicode[code] == code_point) return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Names a character for a message: itself in quotes where it shows, and its code point.
std::string described(char32_t code_point) {
    const std::string number = "U+" + hex(static_cast<unsigned>(code_point), 4);
    if (code_point < 0x20 || code_point == 0x7F || (code_point >= 0x80 && code_point < 0xA0)) return number;
    std::string quoted = "\"";
    console::append_utf8(quoted, code_point);
    return quoted + "\" (" + number + ")";
}

std::string not_utf8(std::string_view text, const Decoded& decoded, std::size_t at) {
    std::string bytes;
    for (std::size_t i = 0; i < decoded.length; ++i) {
        bytes += (i == 0 ? "" : " ") + hex(static_cast<unsigned char>(text[at + i]), 2) + "h";
    }
    return "not UTF-8 (" + bytes + ")";
}

// Converts one character at `at`: its code, or nullopt with what is wrong in `problem`.
std::optional<std::uint8_t> convert(std::string_view text, std::size_t at, const Decoded& decoded,
                                    std::string& problem) {
    if (!decoded.valid) {
        problem = not_utf8(text, decoded, at);
        return std::nullopt;
    }
    const auto code = cp437_of(decoded.code_point);
    if (!code) problem = described(decoded.code_point) + " has no code page 437 form";
    return code;
}

}  // namespace

TextImport import_text(std::string_view text, std::uint8_t attribute) {
    TextImport result;
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    std::size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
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
            const Decoded decoded = decode_utf8(line, at);
            if (decoded.valid && decoded.code_point == '\t') {
                column = (column / 8 + 1) * 8;
                at += decoded.length;
                continue;
            }
            std::string problem;
            const std::uint8_t code = convert(line, at, decoded, problem).value_or('?');
            if (!problem.empty()) {
                result.problems.push_back("line " + std::to_string(line_number) + ", column " +
                                          std::to_string(character) + ": " + problem);
            }
            at += decoded.length;
            if (column < columns) result.image[start + column * console::cell_bytes] = code;
            ++column;
            if (code != ' ' && code != 0xFF) width = column;
        }
        if (width > columns) {
            result.warnings.push_back("line " + std::to_string(line_number) + " is " + std::to_string(width) +
                                      " columns wide; it is cut at column " + std::to_string(columns));
        }
    }
    return result;
}

std::optional<std::string> utf8_to_cp437(std::string_view text, std::string& problem) {
    std::string bytes;
    std::size_t character = 0;
    for (std::size_t at = 0; at < text.size();) {
        ++character;
        const Decoded decoded = decode_utf8(text, at);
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
