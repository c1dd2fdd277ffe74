#include "tools/html_text.h"

#include <algorithm>

#include "console/utf8.h"

namespace tools {

std::string html_text(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const console::Utf8Character character = console::decode_utf8(text.substr(at));
        if (character.status != console::Utf8Character::Status::valid) {
            escaped += "\uFFFD";
            at += std::max<std::size_t>(std::min(character.length, text.size() - at), 1);
            continue;
        }
        const char32_t code = character.code_point;
        switch (code) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            if ((code < 0x20 && code != '\t' && code != '\n') || (code >= 0x7F && code < 0xA0)) {
                escaped += "\uFFFD";
            } else {
                escaped.append(text.substr(at, character.length));
            }
        }
        at += character.length;
    }
    return escaped;
}

}  // namespace tools
