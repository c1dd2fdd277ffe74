#include "window/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window {
namespace {

using Kind = KeyPress::Kind;

struct KeyCase {
    SDL_Keycode key;
    std::uint16_t modifiers;
    KeyPress expected;
    const char* what;
};

KeyPress stroke(std::uint8_t character, std::uint8_t scan) { return {Kind::keystroke, {character, scan}}; }

// The window's keys as the BIOS keys they are, with the modifiers SDL reports; the keystrokes of
// those keys are console/bios_keys_test.cpp's.
TEST(KeyMappingTest, KeysGiveTheirBiosKeystrokes) {
    const std::vector<KeyCase> cases = {
        {SDLK_UP, KMOD_NONE, stroke(0, 72), "Up"},
        {SDLK_LEFT, KMOD_RCTRL, stroke(0, 115), "Ctrl-Left"},
        {SDLK_PAGEDOWN, KMOD_LALT, stroke(0, 161), "Alt-PgDn"},
        {SDLK_HOME, KMOD_NONE, stroke(0, 71), "Home"},
        {SDLK_END, KMOD_NONE, stroke(0, 79), "End"},
        {SDLK_PAGEUP, KMOD_NONE, stroke(0, 73), "PgUp"},
        {SDLK_DELETE, KMOD_NONE, stroke(0, 83), "Delete"},
        {SDLK_F1, KMOD_NONE, stroke(0, 59), "F1"},
        {SDLK_F1, KMOD_SHIFT, stroke(0, 84), "Shift-F1"},
        {SDLK_F10, KMOD_CTRL, stroke(0, 103), "Ctrl-F10"},
        {SDLK_KP_8, KMOD_NONE, stroke(0, 72), "keypad 8 without Num Lock is Up"},
        {SDLK_KP_3, KMOD_NONE, stroke(0, 81), "keypad 3 without Num Lock is PgDn"},
        {SDLK_KP_8, KMOD_NUM, {Kind::text, {}}, "keypad 8 with Num Lock types its digit"},
        {SDLK_RETURN, KMOD_NONE, stroke(13, 28), "Enter"},
        {SDLK_KP_ENTER, KMOD_NUM, stroke(13, 28), "keypad Enter"},
        {SDLK_ESCAPE, KMOD_NONE, stroke(27, 1), "Esc"},
        {SDLK_BACKSPACE, KMOD_NONE, stroke(8, 14), "Backspace"},
        {SDLK_TAB, KMOD_NONE, stroke(9, 15), "Tab"},
        {SDLK_TAB, KMOD_SHIFT, stroke(0, 15), "Shift-Tab"},
        {SDLK_a, KMOD_CTRL, stroke(1, 30), "Ctrl-A"},
        {SDLK_h, KMOD_CTRL, stroke(8, 35), "Ctrl-H is not Backspace in a window"},
        {SDLK_LEFTBRACKET, KMOD_CTRL, stroke(27, 26), "Ctrl-["},
        {SDLK_2, KMOD_CTRL, stroke(0, 3), "Ctrl-2 is NUL"},
        {SDLK_1, KMOD_CTRL, {Kind::none, {}}, "Ctrl-1 is no key of the PC's"},
        {SDLK_x, KMOD_LALT, stroke(0, 45), "Alt-X"},
        {SDLK_0, KMOD_LALT, stroke(0, 129), "Alt-0"},
        {SDLK_SEMICOLON, KMOD_LALT, {Kind::none, {}}, "Alt-; is no key of the PC's"},
        {SDLK_q, KMOD_RALT, {Kind::text, {}}, "right Alt is left to the layout (AltGr)"},
        {SDLK_a, KMOD_NONE, {Kind::text, {}}, "a letter comes as text"},
        {SDLK_1, KMOD_SHIFT, {Kind::text, {}}, "Shift-1 comes as text"},
        {SDLK_SPACE, KMOD_NONE, {Kind::text, {}}, "space comes as text"},
        {SDLK_c, KMOD_CTRL, {Kind::break_key, {}}, "Ctrl-C"},
        {SDLK_PAUSE, KMOD_RCTRL, {Kind::break_key, {}}, "Ctrl-Break"},
        {SDLK_c, KMOD_CTRL | KMOD_LALT, stroke(0, 46), "Ctrl-Alt-C is Alt-C"},
        {SDLK_RETURN, KMOD_LALT, {Kind::full_screen, {}}, "Alt-Enter"},
        {SDLK_KP_ENTER, KMOD_RALT, {Kind::full_screen, {}}, "right Alt-keypad Enter"},
    };
    for (const KeyCase& c : cases) {
        const KeyPress press = map_key(c.key, c.modifiers);
        EXPECT_EQ(press.kind, c.expected.kind) << c.what;
        if (c.expected.kind == Kind::keystroke) {
            EXPECT_EQ(press.key, c.expected.key)
                << c.what << ": " << int{press.key.character} << "/" << int{press.key.scan};
        }
    }
}

}  // namespace
}  // namespace window
