#include "console/cp437.h"

#include <algorithm>

namespace console {

std::string cp437_utf8(std::uint8_t code) {
    std::string out;
    append_utf8(out, cp437_to_unicode[code]);
    return out;
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
    // Printable ASCII is its own code; this also keeps U+0020 off the blanks at 00h and FFh.
    if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
    const auto found = std::find(cp437_to_unicode.begin(), cp437_to_unicode.end(), code_point);
    if (found == cp437_to_unicode.end()) return std::nullopt;
    return static_cast<std::uint8_t>(found - cp437_to_unicode.begin());
}

}  // namespace console
