/*
 * Maps a browser key event to a PC keystroke by trying one reading after another: the break keys,
 * named keys, Ctrl or Alt with a key position, then a plain character. The first reading that
 * applies decides, and the BIOS codes themselves come from the console functions. A key with no PC
 * counterpart gives a KeyPress of kind none.
 */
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

using console::ControlCharacterKey;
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

struct ControlCharacterNamedKey {
    std::string_view key;
    ControlCharacterKey control;
};
constexpr std::array<ControlCharacterNamedKey, 4> control_character_keys = {{
    {"Backspace", ControlCharacterKey::backspace},
    {"Tab", ControlCharacterKey::tab},
    {"Enter", ControlCharacterKey::enter},
    {"Escape", ControlCharacterKey::escape},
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

// Turns a key position into its US character: "KeyA" gives 'a' and "Digit2" gives '2'. The length
// is tested before the last character is read, and any position not listed, such as "Semicolon",
// gives nothing.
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

KeyPress keystroke(KeyStroke key) { return {Kind::keystroke, key}; }

// Returns a pointer into the table itself, or null if the name is absent; it stays valid because
// the tables passed here are static constants.
template <typename Table>
auto find_key(const Table& table, std::string_view key) -> const typename Table::value_type* {
    const auto found = std::find_if(table.begin(), table.end(), [key](const auto& entry) { return entry.key == key; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

// The order matters: Ctrl-C must be caught before the Ctrl branch would make it an ordinary
// keystroke. With Alt held as well it is not a break and goes on as Alt-C.
KeyPress map_key(std::string_view key, std::string_view code, Modifiers held) {
    // Chrome and Firefox name Ctrl-Break "Cancel" (the key's meaning with Ctrl) on code "Pause".
    if (held.ctrl && !held.alt && (code == "KeyC" || code == "Pause" || key == "Cancel")) return {Kind::break_key};
    if (const NamedKey* named = find_key(extended_keys, key)) {
        return keystroke(console::extended_key(named->extended, held));
    }
    if (const ControlCharacterNamedKey* control = find_key(control_character_keys, key)) {
        return keystroke(console::control_character_key(control->control, held));
    }
    // From here `key` is ignored, so Alt-X works even where the layout types another character
    // with Alt. Shift alone does not come this way, since `key` already carries its effect.
    if (held.alt || held.ctrl) {
        const std::optional<char> character = character_at(code);
        if (!character) return {};
        // Some characters have no keystroke with these modifiers: Ctrl-1 ends as none.
        const auto stroke = console::ctrl_alt_key(static_cast<std::uint8_t>(*character), held);
        return stroke ? keystroke(*stroke) : KeyPress{};
    }
    // A character: `key` is one character (a name is longer, and all-ASCII).
    const std::vector<KeyStroke> typed = console::text_keys(key);
    // The first byte tells a character of several UTF-8 bytes from an ASCII name: é is two bytes
    // starting with 0xC3 and passes. The size test on `typed` comes first, so key[0] is read only
    // when there was something to type.
    if (typed.size() == 1 && (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0x80)) {
        return keystroke(typed.front());
    }
    return {};
}

}  // namespace web
