#include "window/key_mapping.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <array>

#include "console/bios_keys.h"

namespace window {

namespace {

using console::ControlCharacterKey;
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

// Alt-Enter is the window's own.
struct ControlCharacterNamedKey {
    SDL_Keycode key;
    ControlCharacterKey control;
};
constexpr std::array<ControlCharacterNamedKey, 5> control_character_keys = {{
    {SDLK_BACKSPACE, ControlCharacterKey::backspace},
    {SDLK_TAB, ControlCharacterKey::tab},
    {SDLK_RETURN, ControlCharacterKey::enter},
    {SDLK_KP_ENTER, ControlCharacterKey::enter},
    {SDLK_ESCAPE, ControlCharacterKey::escape},
}};

template <typename Table>
auto find_key(const Table& table, SDL_Keycode key) -> const typename Table::value_type* {
    const auto found = std::ranges::find(table, key, &Table::value_type::key);
    return found == table.end() ? nullptr : &*found;
}

// The keys of the printable characters are named by their unshifted character.
constexpr bool is_printable(SDL_Keycode key) { return key >= 0x20 && key < 0x7F; }

KeyPress keystroke(KeyStroke key) { return {Kind::keystroke, key}; }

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
    if (const ControlCharacterNamedKey* control = find_key(control_character_keys, key)) {
        return keystroke(console::control_character_key(control->control, held));
    }
    if (is_printable(key) && (held.alt || held.ctrl)) {
        const auto stroke = console::ctrl_alt_key(static_cast<std::uint8_t>(key), held);
        return stroke ? keystroke(*stroke) : KeyPress{Kind::none};
    }
    return {Kind::text};
}

}  // namespace window
