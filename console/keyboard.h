#pragma once

// The BIOS keyboard as the program reads it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/bios_keys.h"
#include "console/machine.h"

namespace console {

// The BIOS keystrokes of the named keys (console/bios_keys.h).
namespace keys {
inline constexpr KeyStroke enter = control_keys['\r'];
inline constexpr KeyStroke escape = control_keys[0x1B];
inline constexpr KeyStroke up = extended_key(ExtendedKey::up, {});
inline constexpr KeyStroke down = extended_key(ExtendedKey::down, {});
inline constexpr KeyStroke left = extended_key(ExtendedKey::left, {});
inline constexpr KeyStroke right = extended_key(ExtendedKey::right, {});
inline constexpr KeyStroke home = extended_key(ExtendedKey::home, {});
inline constexpr KeyStroke end = extended_key(ExtendedKey::end, {});
inline constexpr KeyStroke page_up = extended_key(ExtendedKey::page_up, {});
inline constexpr KeyStroke page_down = extended_key(ExtendedKey::page_down, {});
inline constexpr KeyStroke f1 = extended_key(ExtendedKey::f1, {});
inline constexpr KeyStroke space = printable_key(' ');
}  // namespace keys

// Scan codes the program acts on.
namespace scan {
inline constexpr std::uint8_t home = keys::home.scan;
inline constexpr std::uint8_t up = keys::up.scan;
inline constexpr std::uint8_t page_up = keys::page_up.scan;
inline constexpr std::uint8_t left = keys::left.scan;
inline constexpr std::uint8_t right = keys::right.scan;
inline constexpr std::uint8_t end = keys::end.scan;
inline constexpr std::uint8_t down = keys::down.scan;
inline constexpr std::uint8_t page_down = keys::page_down.scan;
}  // namespace scan

// The keys by the names the README's key table gives them, for key scripts and front ends.
struct NamedKey {
    std::string_view name;
    KeyStroke key;
};

inline constexpr std::array<NamedKey, 12> named_keys = {{
    {"Up", keys::up},
    {"Down", keys::down},
    {"Left", keys::left},
    {"Right", keys::right},
    {"Home", keys::home},
    {"End", keys::end},
    {"PgUp", keys::page_up},
    {"PgDn", keys::page_down},
    {"Enter", keys::enter},
    {"Esc", keys::escape},
    {"F1", keys::f1},
    {"Space", keys::space},
}};

// The keystroke of a key name: one of named_keys, in any letter case, or a single printable
// character, which stands for the key that types it ("B" is Shift-B, "b" plain b).
std::optional<KeyStroke> key_named(std::string_view name);

// Waits for a key and returns its character code; a key without one gives 0, and the next call
// returns its scan code at once. After the break key it ends the program (stop_on_break).
std::uint8_t read_key(Machine& machine);

// True while a keystroke or the second half of an extended key waits; takes nothing away.
// After the break key it ends the program (stop_on_break).
bool key_waiting(Machine& machine);

}  // namespace console
