#include "console/typed_text.h"

#include "console/bios_keys.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace console {

std::vector<KeyStroke> text_keys(std::string_view text) {
    std::vector<KeyStroke> keys;
    while (!text.empty()) {
        const Utf8Character character = decode_utf8(text);
        if (character.status != Utf8Character::Status::valid) {
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(character.length);
        const char32_t code = character.code_point;
        if (code >= 0x20 && code < 0x7F) {
            keys.push_back(printable_key(static_cast<std::uint8_t>(code)));
        } else if (code >= 0x80) {
            if (const auto cp437 = unicode_to_cp437(code)) keys.push_back({*cp437, 0});
        }
    }
    return keys;
}

}  // namespace console
