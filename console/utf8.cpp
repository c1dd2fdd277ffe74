#include "console/utf8.h"

#include <algorithm>
#include <array>

namespace console {

namespace {

// Well-formed UTF-8: the range of the second byte depends on the first, which rules out
// overlong forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
    std::uint8_t first, last;  // lead bytes
    std::size_t length;
    std::uint8_t second_min, second_max;
};
constexpr std::array<Utf8Lead, 8> utf8_leads = {{
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};
constexpr std::size_t longest_character = 4;

constexpr bool is_continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

Utf8Character invalid(std::span<const std::uint8_t> bytes, std::size_t longest) {
    const std::size_t end = std::min(bytes.size(), longest);
    std::size_t length = 1;
    while (length < end && is_continuation(bytes[length])) ++length;
    return {Utf8Character::Status::invalid, 0, length};
}

}  // namespace

Utf8Character decode_utf8(std::span<const std::uint8_t> bytes) {
    const std::uint8_t lead_byte = bytes[0];
    if (lead_byte < 0x80) return {Utf8Character::Status::valid, lead_byte, 1};
    const auto lead = std::find_if(utf8_leads.begin(), utf8_leads.end(), [lead_byte](const Utf8Lead& entry) {
        return lead_byte >= entry.first && lead_byte <= entry.last;
    });
    if (lead == utf8_leads.end()) return invalid(bytes, longest_character);

    const std::size_t available = std::min(bytes.size(), lead->length);
    char32_t code_point = lead_byte & (0x7F >> lead->length);
    for (std::size_t i = 1; i < available; ++i) {
        const std::uint8_t low = i == 1 ? lead->second_min : 0x80;
        const std::uint8_t high = i == 1 ? lead->second_max : 0xBF;
        if (bytes[i] < low || bytes[i] > high) return invalid(bytes, lead->length);
        code_point = (code_point << 6) | (bytes[i] & 0x3F);
    }
    if (available < lead->length) return {Utf8Character::Status::incomplete, 0, available};
    return {Utf8Character::Status::valid, code_point, lead->length};
}

Utf8Character decode_utf8(std::string_view text) {
    return decode_utf8(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void append_utf8(std::string& out, char32_t code_point) {
    const auto byte = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (code_point < 0x80) {
        byte(code_point);
    } else if (code_point < 0x800) {
        byte(0xC0 | (code_point >> 6));
        byte(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        byte(0xE0 | (code_point >> 12));
        byte(0x80 | ((code_point >> 6) & 0x3F));
        byte(0x80 | (code_point & 0x3F));
    } else {
        byte(0xF0 | (code_point >> 18));
        byte(0x80 | ((code_point >> 12) & 0x3F));
        byte(0x80 | ((code_point >> 6) & 0x3F));
        byte(0x80 | (code_point & 0x3F));
    }
}

}  // namespace console
