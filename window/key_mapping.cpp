#include "window/key_mapping.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <array>
#include <optional>

#include "console/bios_keys.h"

namespace window {

namespace {

using console::ExtendedKey;
using Kind = KeyPress::Kind;

struct NamedKey {
    SDL_Keycode key;
    ExtendedKey extended;
};

constexpr std::array<NamedKey, 22> extended_keys = {{
    {SDLK_UP, ExtendedKey::up},          {SDLK_DOWN, ExtendedKey::down},
    {SDLK_RIGHT, ExtendedKey::right},    {SDLK_LEFT, ExtendedKey::left},
    {SDLK_HOME, ExtendedKey::home},      {SDLK_END, ExtendedKey::end},
    {SDLK_INSERT, ExtendedKey::insert},  {SDLK_DELETE, ExtendedKey::del},
    {SDLK_PAGEUP, ExtendedKey::page_up}, {SDLK_PAGEDOWN, ExtendedKey::page_down},
    {SDLK_F1, ExtendedKey::f1},          {SDLK_F2, ExtendedKey::f2},
    {SDLK_F3, ExtendedKey::f3},          {SDLK_F4, ExtendedKey::f4},
    {SDLK_F5, ExtendedKey::f5},          {SDLK_F6, ExtendedKey::f6},
    {SDLK_F7, ExtendedKey::f7},          {SDLK_F8, ExtendedKey::f8},
    {SDLK_F9, ExtendedKey::f9},          {SDLK_F10, ExtendedKey::f10},
    {SDLK_F11, ExtendedKey::f11},        {SDLK_F12, ExtendedKey::f12},
}};

// With Num Lock off the keypad is the cursor block; with it on, its digits come as text.
constexpr std::array<NamedKey, 10> keypad_keys = {{
    {SDLK_KP_8, ExtendedKey::up},
    {SDLK_KP_2, ExtendedKey::down},
    {SDLK_KP_6, ExtendedKey::right},
    {SDLK_KP_4, ExtendedKey::left},
    {SDLK_KP_7, ExtendedKey::home},
    {SDLK_KP_1, ExtendedKey::end},
    {SDLK_KP_0, ExtendedKey::insert},
    {SDLK_KP_PERIOD, ExtendedKey::del},
    {SDLK_KP_9, ExtendedKey::page_up},
    {SDLK_KP_3, ExtendedKey::page_down},
}};

// Keys whose character is a control character, with Ctrl and with Alt. Shift changes none of
// them; Alt-Enter is the window's own.
struct ControlCharacterKey {
    SDL_Keycode key;
    KeyStroke plain, ctrl, alt;
};
constexpr std::array<ControlCharacterKey, 4> control_character_keys = {{
    {SDLK_RETURN, console::control_keys[13], {10, 28}, {0, 28}},
    {SDLK_KP_ENTER, console::control_keys[13], {10, 28}, {0, 28}},
    {SDLK_BACKSPACE, console::control_keys[8], {127, 14}, {0, 14}},
    {SDLK_ESCAPE, console::control_keys[27], console::control_keys[27], {0, 1}},
}};

// Ctrl with a key of the number row gives the control character of the symbol over it.
struct CtrlNumberKey {
    SDL_Keycode key;
    std::uint8_t symbol;
};
constexpr std::array<CtrlNumberKey, 3> ctrl_number_row = {{{SDLK_2, '@'}, {SDLK_6, '^'}, {SDLK_MINUS, '_'}}};

template <typename Table>
auto find_key(const Table& table, SDL_Keycode key) -> const typename Table::value_type* {
    const auto found = std::ranges::find(table, key, &Table::value_type::key);
    return found == table.end() ? nullptr : &*found;
}

constexpr bool is_printable(SDL_Keycode key) { return key >= 0x20 && key < 0x7F; }

KeyPress keystroke(KeyStroke key) { return {Kind::keystroke, key}; }

// The control character of Ctrl with a character's key, on that key, where the PC has one.
std::optional<KeyStroke> ctrl_key(SDL_Keycode key) {
    const auto on_key = [&](std::uint8_t character) {
        return KeyStroke{static_cast<std::uint8_t>(character & 0x1F),
                         console::printable_key(static_cast<std::uint8_t>(key)).scan};
    };
    if ((key >= SDLK_a && key <= SDLK_z) || key == SDLK_LEFTBRACKET || key == SDLK_BACKSLASH ||
        key == SDLK_RIGHTBRACKET) {
        return on_key(static_cast<std::uint8_t>(key));
    }
    if (const CtrlNumberKey* number = find_key(ctrl_number_row, key)) return on_key(number->symbol);
    return std::nullopt;
}

}  // namespace

KeyPress map_key(SDL_Keycode key, std::uint16_t modifiers) {
    const console::KeyModifiers held{.shift = (modifiers & KMOD_SHIFT) != 0,
                                     .ctrl = (modifiers & KMOD_CTRL) != 0,
                                     .alt = (modifiers & KMOD_LALT) != 0};
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) return {Kind::full_screen};
    if (held.ctrl && !held.alt && (key == SDLK_c || key == SDLK_PAUSE)) return {Kind::break_key};
    if (const NamedKey* named = find_key(extended_keys, key)) {
        return keystroke(console::extended_key(named->extended, held));
    }
    if (const NamedKey* keypad = find_key(keypad_keys, key); keypad && (modifiers & KMOD_NUM) == 0) {
        return keystroke(console::extended_key(keypad->extended, held));
    }
    if (const ControlCharacterKey* control = find_key(control_character_keys, key)) {
        return keystroke(held.alt ? control->alt : held.ctrl ? control->ctrl : control->plain);
    }
    if (key == SDLK_TAB) {
        const bool modified = held.shift || held.ctrl || held.alt;
        return keystroke(modified ? console::extended_key(ExtendedKey::back_tab, held) : console::control_keys[9]);
    }
    if (is_printable(key) && (held.alt || held.ctrl)) {
        // The BIOS looks at Alt first.
        if (held.alt) {
            const auto scan = console::alt_scan(static_cast<std::uint8_t>(key));
            return scan ? keystroke({0, *scan}) : KeyPress{Kind::none};
        }
        const auto control = ctrl_key(key);
        return control ? keystroke(*control) : KeyPress{Kind::none};
    }
    return {Kind::text};
}

}  // namespace window
