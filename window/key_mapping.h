#pragma once

// The window's keys as BIOS keystrokes of a US PC keyboard (console/bios_keys.h).
//
// SDL reports a key press as a key event and, where the press types a character, a text event
// right after it. Characters come from the text event, so that the user's keyboard layout
// holds; everything else (cursor and function keys, Enter, Esc, Ctrl and Alt with a key) comes
// from the key event, whose text event, if any, is then dropped. Left Alt is the PC's Alt; the
// right one is left to the layout, where it is often AltGr and types characters.

#include <SDL_keycode.h>

#include <cstdint>

#include "console/front_end.h"

namespace window {

using console::KeyStroke;

struct KeyPress {
    enum class Kind {
        keystroke,    // `key` holds it; the press's text is no key of its own
        text,         // the press's text event, if any, types the key
        break_key,    // Ctrl-C or Ctrl-Break
        full_screen,  // Alt-Enter: full screen on or off
        none,         // no key of the PC's; its text is dropped too
    };
    Kind kind = Kind::none;
    KeyStroke key{};
};

// `modifiers` as SDL gives them (SDL_Keymod bits).
KeyPress map_key(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace window
