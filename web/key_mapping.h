#pragma once

// The browser's keys as BIOS keystrokes of a US PC keyboard (console/bios_keys.h).
//
// A KeyboardEvent names the key twice: `key` is what it means in the user's layout (a character,
// or a name such as "ArrowUp"), `code` is where it sits ("KeyA", "Digit2"). Named keys and
// plain characters come from `key`, so that the layout holds; Ctrl and Alt with a key come from
// `code`, since a layout's Alt often changes the character (AltGr, the Option key). The page's
// on-screen keys send the same names.

#include <string_view>

#include "console/bios_keys.h"
#include "console/front_end.h"

namespace web {

using console::KeyStroke;

struct KeyPress {
    enum class Kind {
        keystroke,  // `key` holds it
        break_key,  // Ctrl-C or Ctrl-Break
        none,       // no key of the PC's
    };
    Kind kind = Kind::none;
    KeyStroke key{};
    bool operator==(const KeyPress&) const = default;
};

using Modifiers = console::KeyModifiers;

KeyPress map_key(std::string_view key, std::string_view code, Modifiers held);

}  // namespace web
