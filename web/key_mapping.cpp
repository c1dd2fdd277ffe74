#include "web/key_mapping.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "console/ascii.h"
#include "console/bios_keys.h"
#include "console/typed_text.h"

namespace web {

namespace {

using console::ExtendedKey;
using Kind = KeyPress::Kind;

struct NamedKey {
    std::string_view key;
    ExtendedKey extended;
};

constexpr std::array<NamedKey, 22> extended_keys = {{
    {"ArrowUp", ExtendedKey::up},
    {"ArrowDown", ExtendedKey::down},
    {"ArrowRight", ExtendedKey::right},
    {"ArrowLeft", ExtendedKey::left},
    {"Home", ExtendedKey::home},
    {"End", ExtendedKey::end},
    {"Insert", ExtendedKey::insert},
    {"Delete", ExtendedKey::del},
    {"PageUp", ExtendedKey::page_up},
    {"PageDown", ExtendedKey::page_down},
    {"F1", ExtendedKey::f1},
    {"F2", ExtendedKey::f2},
    {"F3", ExtendedKey::f3},
    {"F4", ExtendedKey::f4},
    {"F5", ExtendedKey::f5},
    {"F6", ExtendedKey::f6},
    {"F7", ExtendedKey::f7},
    {"F8", ExtendedKey::f8},
    {"F9", ExtendedKey::f9},
    {"F10", ExtendedKey::f10},
    {"F11", ExtendedKey::f11},
    {"F12", ExtendedKey::f12},
}};

// Keys whose character is a control character, with Ctrl and with Alt; Shift changes none of
// them.
struct ControlCharacterKey {
    std::string_view key;
    KeyStroke plain, ctrl, alt;
};
constexpr std::array<ControlCharacterKey, 3> control_character_keys = {{
    {"Enter", console::control_keys[13], {10, 28}, {0, 28}},
    {"Backspace", console::control_keys[8], {127, 14}, {0, 14}},
    {"Escape", console::control_keys[27], console::control_keys[27], {0, 1}},
}};

// The unshifted character of the key at `code`, for Ctrl and Alt with it: the letters, the
// digits and the punctuation that has a control character.
struct CodeCharacter {
    std::string_view code;
    char character;
};
constexpr std::array<CodeCharacter, 5> code_punctuation = {{
    {"Minus", '-'},
    {"BracketLeft", '['},
    {"Backslash", '\\'},
    {"BracketRight", ']'},
    {"Equal", '='},
}};

std::optional<char> character_at(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return console::ascii_lower(code[3]);
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
    const auto found = std::find_if(code_punctuation.begin(), code_punctuation.end(),
                                    [code](const CodeCharacter& entry) { return entry.code == code; });
    if (found != code_punctuation.end()) return found->character;
    return std::nullopt;
}

// Ctrl with a key gives the control character of its letter, or of the symbol over 2, 6 and -.
std::optional<KeyStroke> ctrl_key(char character) {
    const auto on_key = [&](char symbol) {
        return KeyStroke{static_cast<std::uint8_t>(symbol & 0x1F),
                         console::printable_key(static_cast<std::uint8_t>(character)).scan};
    };
    if ((character >= 'a' && character <= 'z') || character == '[' || character == '\\' || character == ']') {
        return on_key(character);
    }
    if (character == '2') return on_key('@');
    if (character == '6') return on_key('^');
    if (character == '-') return on_key('_');
    return std::nullopt;
}

KeyPress keystroke(KeyStroke key) { return {Kind::keystroke, key}; }

template <typename Table>
auto find_key(const Table& table, std::string_view key) -> const typename Table::value_type* {
    const auto found = std::find_if(table.begin(), table.end(), [key](const auto& entry) { return entry.key == key; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

KeyPress map_key(std::string_view key, std::string_view code, Modifiers held) {
    const console::KeyModifiers modifiers{.shift = held.shift, .ctrl = held.ctrl, .alt = held.alt};
    // Chrome and Firefox name Ctrl-Break "Cancel" (the key's meaning with Ctrl) on code "Pause".
    if (held.ctrl && !held.alt && (code == "KeyC" || code == "Pause" || key == "Cancel")) return {Kind::break_key};
    if (const NamedKey* named = find_key(extended_keys, key)) {
        return keystroke(console::extended_key(named->extended, modifiers));
    }
    if (const ControlCharacterKey* control = find_key(control_character_keys, key)) {
        return keystroke(held.alt ? control->alt : held.ctrl ? control->ctrl : control->plain);
    }
    if (key == "Tab") {
        const bool modified = held.shift || held.ctrl || held.alt;
        return keystroke(modified ? console::extended_key(ExtendedKey::back_tab, modifiers) : console::control_keys[9]);
    }
    if (held.alt || held.ctrl) {
        const std::optional<char> character = character_at(code);
        if (!character) return {};
        // The BIOS looks at Alt first.
        if (held.alt) {
            const auto scan = console::alt_scan(static_cast<std::uint8_t>(*character));
            return scan ? keystroke({0, *scan}) : KeyPress{};
        }
        const auto control = ctrl_key(*character);
        return control ? keystroke(*control) : KeyPress{};
    }
    // A character: `key` is one character (a name is longer, and all-ASCII).
    const std::vector<KeyStroke> typed = console::text_keys(key);
    if (typed.size() == 1 && (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0x80)) {
        return keystroke(typed.front());
    }
    return {};
}

}  // namespace web
