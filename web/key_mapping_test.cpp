#include "web/key_mapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace web {
namespace {

using Kind = KeyPress::Kind;

struct KeyCase {
    const char* key;
    const char* code;
    Modifiers held;
    KeyPress expected;
};

constexpr Modifiers plain{};
constexpr Modifiers shift{.shift = true};
constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers alt{.alt = true};

KeyPress stroke(std::uint8_t character, std::uint8_t scan) { return {Kind::keystroke, {character, scan}}; }

// The browser's keys as the BIOS keys they are, by `key` or by `code`; the keystrokes of those
// keys are console/bios_keys_test.cpp's.
TEST(WebKeyMappingTest, KeysGiveTheirBiosKeystrokes) {
    const std::vector<KeyCase> cases = {
        {"ArrowUp", "ArrowUp", plain, stroke(0, 72)},
        {"ArrowDown", "Numpad2", shift, stroke(0, 80)},  // Shift leaves Down as it is
        {"ArrowLeft", "ArrowLeft", ctrl, stroke(0, 115)},
        {"PageDown", "PageDown", alt, stroke(0, 161)},
        {"PageUp", "PageUp", plain, stroke(0, 73)},
        {"Home", "Home", plain, stroke(0, 71)},
        {"End", "End", plain, stroke(0, 79)},
        {"Delete", "Delete", plain, stroke(0, 83)},
        {"F1", "F1", shift, stroke(0, 84)},
        {"Enter", "NumpadEnter", plain, stroke(13, 28)},
        {"Escape", "Escape", plain, stroke(27, 1)},
        {"Backspace", "Backspace", ctrl, stroke(127, 14)},
        {"Tab", "Tab", plain, stroke(9, 15)},
        {"Tab", "Tab", shift, stroke(0, 15)},
        {"b", "KeyB", plain, stroke('b', 48)},
        {"T", "KeyT", shift, stroke('T', 20)},
        {"z", "KeyY", plain, stroke('z', 44)},  // the layout's character, on its US key
        {" ", "Space", plain, stroke(' ', 57)},
        {"!", "Digit1", shift, stroke('!', 2)},
        {"\xC3\xA9", "Digit2", plain, stroke(0x82, 0)},  // é, in code page 437
        {"\xE2\x82\xAC", "KeyE", plain, {}},             // € is not in the code page
        {"a", "KeyA", ctrl, stroke(1, 30)},
        {"[", "BracketLeft", ctrl, stroke(27, 26)},
        {"2", "Digit2", ctrl, stroke(0, 3)},
        {"-", "Minus", ctrl, stroke(31, 12)},
        {"1", "Digit1", ctrl, {}},                     // no key of the PC's
        {"\xE2\x89\x88", "KeyX", alt, stroke(0, 45)},  // Alt-X, whatever the Option key types
        {"0", "Digit0", alt, stroke(0, 129)},
        {"=", "Equal", alt, stroke(0, 131)},
        {";", "Semicolon", alt, {}},
        {"c", "KeyC", ctrl, {Kind::break_key, {}}},
        {"Cancel", "Pause", ctrl, {Kind::break_key, {}}},
        {"c", "KeyC", {.ctrl = true, .alt = true}, stroke(0, 46)},  // Ctrl-Alt-C is Alt-C
        {"Shift", "ShiftLeft", shift, {}},
        {"Unidentified", "", plain, {}},
        {"Dead", "Quote", plain, {}},
    };
    for (const KeyCase& c : cases) {
        const KeyPress press = map_key(c.key, c.code, c.held);
        EXPECT_EQ(press, c.expected) << c.key << " at " << c.code << ": " << int{press.key.character} << "/"
                                     << int{press.key.scan};
    }
}

}  // namespace
}  // namespace web
