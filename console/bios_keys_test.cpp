#include "console/bios_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace console {
namespace {

constexpr KeyModifiers plain{};
constexpr KeyModifiers shift{.shift = true};
constexpr KeyModifiers ctrl{.ctrl = true};
constexpr KeyModifiers alt{.alt = true};
constexpr KeyModifiers ctrl_alt{.ctrl = true, .alt = true};

std::string shown(std::optional<KeyStroke> key) {
    if (!key) return "none";
    return std::to_string(key->character) + "/" + std::to_string(key->scan);
}

TEST(BiosKeys, ExtendedKeysByModifierAltFirst) {
    struct Case {
        ExtendedKey key;
        KeyModifiers held;
        std::uint8_t scan;
        const char* what;
    };
    const std::vector<Case> cases = {
        {ExtendedKey::up, plain, 72, "Up"},
        {ExtendedKey::down, shift, 80, "Shift leaves Down as it is"},
        {ExtendedKey::left, ctrl, 115, "Ctrl-Left"},
        {ExtendedKey::page_down, alt, 161, "Alt-PgDn"},
        {ExtendedKey::home, plain, 71, "Home"},
        {ExtendedKey::end, plain, 79, "End"},
        {ExtendedKey::page_up, plain, 73, "PgUp"},
        {ExtendedKey::del, plain, 83, "Delete"},
        {ExtendedKey::f1, plain, 59, "F1"},
        {ExtendedKey::f1, shift, 84, "Shift-F1"},
        {ExtendedKey::f10, ctrl, 103, "Ctrl-F10"},
        {ExtendedKey::f12, ctrl_alt, 140, "Alt wins over Ctrl"},
        {ExtendedKey::f12, {.shift = true, .ctrl = true}, 138, "Ctrl wins over Shift"},
        {ExtendedKey::back_tab, plain, 15, "Shift-Tab"},
        {ExtendedKey::back_tab, ctrl, 148, "Ctrl-Tab"},
    };
    for (const Case& c : cases) EXPECT_EQ(extended_key(c.key, c.held), (KeyStroke{0, c.scan})) << c.what;
}

TEST(BiosKeys, KeysOfControlCharactersByModifier) {
    struct Case {
        ControlCharacterKey key;
        KeyModifiers held;
        KeyStroke expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {ControlCharacterKey::enter, plain, {13, 28}, "Enter"},
        {ControlCharacterKey::enter, shift, {13, 28}, "Shift-Enter"},
        {ControlCharacterKey::enter, ctrl, {10, 28}, "Ctrl-Enter"},
        {ControlCharacterKey::enter, alt, {0, 28}, "Alt-Enter"},
        {ControlCharacterKey::escape, plain, {27, 1}, "Esc"},
        {ControlCharacterKey::escape, ctrl, {27, 1}, "Ctrl-Esc"},
        {ControlCharacterKey::escape, alt, {0, 1}, "Alt-Esc"},
        {ControlCharacterKey::backspace, plain, {8, 14}, "Backspace"},
        {ControlCharacterKey::backspace, shift, {8, 14}, "Shift-Backspace"},
        {ControlCharacterKey::backspace, ctrl, {127, 14}, "Ctrl-Backspace"},
        {ControlCharacterKey::backspace, ctrl_alt, {0, 14}, "Alt wins over Ctrl"},
        {ControlCharacterKey::tab, plain, {9, 15}, "Tab"},
        {ControlCharacterKey::tab, shift, {0, 15}, "Shift-Tab"},
        {ControlCharacterKey::tab, ctrl, {0, 148}, "Ctrl-Tab"},
        {ControlCharacterKey::tab, alt, {0, 165}, "Alt-Tab"},
    };
    for (const Case& c : cases) EXPECT_EQ(control_character_key(c.key, c.held), c.expected) << c.what;
    // Unmodified, they are the keys that their characters stand for.
    for (const std::uint8_t character : {character::backspace, character::tab, character::enter, character::escape}) {
        const KeyStroke key = control_keys[character];
        EXPECT_EQ(key.character, character);
        const auto found = std::find_if(control_character_strokes.begin(), control_character_strokes.end(),
                                        [&](const ControlCharacterStrokes& strokes) { return strokes.plain == key; });
        EXPECT_NE(found, control_character_strokes.end()) << int{character};
    }
}

TEST(BiosKeys, CtrlAndAltWithACharacterKey) {
    struct Case {
        char character;
        KeyModifiers held;
        std::optional<KeyStroke> expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {'a', ctrl, KeyStroke{1, 30}, "Ctrl-A"},
        {'h', ctrl, KeyStroke{8, 35}, "Ctrl-H is not Backspace"},
        {'m', {.shift = true, .ctrl = true}, KeyStroke{13, 50}, "Ctrl-Shift-M"},
        {'[', ctrl, KeyStroke{27, 26}, "Ctrl-["},
        {'\\', ctrl, KeyStroke{28, 43}, "Ctrl-\\"},
        {']', ctrl, KeyStroke{29, 27}, "Ctrl-]"},
        {'2', ctrl, KeyStroke{0, 3}, "Ctrl-2 is NUL"},
        {'6', ctrl, KeyStroke{30, 7}, "Ctrl-6"},
        {'-', ctrl, KeyStroke{31, 12}, "Ctrl--"},
        {'1', ctrl, std::nullopt, "Ctrl-1 is no key of the PC's"},
        {'=', ctrl, std::nullopt, "Ctrl-= is no key of the PC's"},
        {'x', alt, KeyStroke{0, 45}, "Alt-X"},
        {'x', {.shift = true, .alt = true}, KeyStroke{0, 45}, "Alt-Shift-X"},
        {'0', alt, KeyStroke{0, 129}, "Alt-0"},
        {'=', alt, KeyStroke{0, 131}, "Alt-="},
        {';', alt, std::nullopt, "Alt-; is no key of the PC's"},
        {'c', ctrl_alt, KeyStroke{0, 46}, "Ctrl-Alt-C is Alt-C"},
        {'1', ctrl_alt, KeyStroke{0, 120}, "Alt first, though Ctrl-1 has none"},
        {'a', shift, std::nullopt, "neither Ctrl nor Alt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(ctrl_alt_key(static_cast<std::uint8_t>(c.character), c.held)), shown(c.expected)) << c.what;
    }
}

// Every character: Ctrl gives the control character of a letter on the letter's key, and of the
// few symbols the PC has one for; Alt gives the scan code of a letter or a number-row key.
TEST(BiosKeys, CtrlAndAltOfEveryCharacter) {
    const std::string ctrl_symbols = "[\\]26-";
    const std::string alt_symbols = "1234567890-=";
    const auto among = [](const std::string& symbols, int code) {
        return code != 0 && symbols.find(static_cast<char>(code)) != std::string::npos;
    };
    for (int code = 0; code < 256; ++code) {
        const auto character = static_cast<std::uint8_t>(code);
        const bool lower = code >= 'a' && code <= 'z';
        const bool letter = lower || (code >= 'A' && code <= 'Z');
        const std::optional<KeyStroke> with_ctrl = ctrl_key(character);
        EXPECT_EQ(with_ctrl.has_value(), lower || among(ctrl_symbols, code)) << code;
        if (lower) {
            const KeyStroke control{static_cast<std::uint8_t>(code - 'a' + 1), printable_key(character).scan};
            EXPECT_EQ(shown(with_ctrl), shown(control)) << code;
        }
        const std::optional<std::uint8_t> with_alt = alt_scan(character);
        EXPECT_EQ(with_alt.has_value(), letter || among(alt_symbols, code)) << code;
        if (letter) {
            EXPECT_EQ(with_alt, printable_key(character).scan) << code;
        }
    }
}

}  // namespace
}  // namespace console
