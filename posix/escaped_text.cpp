#include "posix/escaped_text.h"

namespace posix {

namespace {

bool in(std::uint8_t byte, std::uint8_t low, std::uint8_t high) { return byte >= low && byte <= high; }

// The bytes of the well-formed UTF-8 sequence at the start of `text` (Unicode's table of them:
// no overlong form, no surrogate, nothing past U+10FFFF), or 0 for a byte that starts none.
std::size_t sequence_length(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
    if (in(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (in(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;
        if (lead == 0xED) second_high = 0x9F;
    } else if (in(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || !in(at(1), second_low, second_high)) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!in(at(i), 0x80, 0xBF)) return 0;
    }
    return length;
}

bool is_control(std::string_view sequence) {
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
    return lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) < 0xA0;  // U+0080-U+009F
}

}  // namespace

void append_escaped_byte(std::string& out, std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    out += "\u27E8";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
    out += "\u27E9";
}

std::string escaped_for_message(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequence_length(text);
        const auto lead = static_cast<std::uint8_t>(text[0]);
        if (length == 0) {
            // Not UTF-8: a byte of its own, a control only from 80h to 9Fh.
            if (in(lead, 0x80, 0x9F)) {
                append_escaped_byte(out, lead);
            } else {
                out += text[0];
            }
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        if (is_control(sequence)) {
            for (const char byte : sequence) append_escaped_byte(out, static_cast<std::uint8_t>(byte));
        } else {
            out += sequence;
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace posix
