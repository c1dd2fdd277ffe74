#pragma once

// The BIOS keystrokes of a US PC keyboard: the one table of which key gives which character and
// scan code, with and without Shift, Ctrl and Alt, for every front end that turns its own keys
// into the machine's. A front end only says which of these keys its own key is.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/front_end.h"

namespace console {

// Scan codes of the printable ASCII characters, 20h-7Eh: the key each sits on.
inline constexpr std::array<std::uint8_t, 0x5F> printable_scans = {
    57, 2,  40, 4,  5,  6,  8,  40,  // 20  space ! " # $ % & '
    10, 11, 9,  13, 51, 12, 52, 53,  // 28  ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,   // 30  0 1 2 3 4 5 6 7
    9,  10, 39, 39, 51, 13, 52, 53,  // 38  8 9 : ; < = > ?
    3,  30, 48, 46, 32, 18, 33, 34,  // 40  @ A B C D E F G
    35, 23, 36, 37, 38, 50, 49, 24,  // 48  H I J K L M N O
    25, 16, 19, 31, 20, 22, 47, 17,  // 50  P Q R S T U V W
    45, 21, 44, 26, 43, 27, 7,  12,  // 58  X Y Z [ \ ] ^ _
    41, 30, 48, 46, 32, 18, 33, 34,  // 60  ` a b c d e f g
    35, 23, 36, 37, 38, 50, 49, 24,  // 68  h i j k l m n o
    25, 16, 19, 31, 20, 22, 47, 17,  // 70  p q r s t u v w
    45, 21, 44, 26, 43, 27, 41,      // 78  x y z { | } ~
};

// The keys that the control characters 00h-1Fh stand for where keys arrive as characters (a
// terminal's bytes): Ctrl with a letter or symbol, except that Backspace, Tab, Enter and Esc send
// 08h, 09h, 0Dh and 1Bh themselves, and some terminals send Enter as LF. ^C is also the break
// key, which its reader looks for first.
inline constexpr std::array<KeyStroke, 0x20> control_keys = {{
    {0, 3},   {1, 30},  {2, 48},  {3, 46},   // 00  ^@ ^A ^B ^C
    {4, 32},  {5, 18},  {6, 33},  {7, 34},   // 04  ^D ^E ^F ^G
    {8, 14},  {9, 15},  {13, 28}, {11, 37},  // 08  Backspace Tab LF(Enter) ^K
    {12, 38}, {13, 28}, {14, 49}, {15, 24},  // 0C  ^L Enter ^N ^O
    {16, 25}, {17, 16}, {18, 19}, {19, 31},  // 10  ^P ^Q ^R ^S
    {20, 20}, {21, 22}, {22, 47}, {23, 17},  // 14  ^T ^U ^V ^W
    {24, 45}, {25, 21}, {26, 44}, {27, 1},   // 18  ^X ^Y ^Z Esc
    {28, 43}, {29, 27}, {30, 7},  {31, 12},  // 1C  ^\ ^] ^^ ^_
}};

// The control characters that keys type by themselves, and those that Ctrl makes of them.
namespace character {
inline constexpr std::uint8_t backspace = 0x08;
inline constexpr std::uint8_t tab = 0x09;
inline constexpr std::uint8_t line_feed = 0x0A;  // Ctrl-Enter
inline constexpr std::uint8_t enter = 0x0D;
inline constexpr std::uint8_t escape = 0x1B;
inline constexpr std::uint8_t del = 0x7F;  // Ctrl-Backspace
}  // namespace character

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Of a key's keystrokes by modifier, the one the BIOS gives: it looks at Alt first, then Ctrl,
// then Shift.
template <typename Stroke>
constexpr Stroke by_modifiers(KeyModifiers modifiers, Stroke plain, Stroke shift, Stroke ctrl, Stroke alt) {
    if (modifiers.alt) return alt;
    if (modifiers.ctrl) return ctrl;
    if (modifiers.shift) return shift;
    return plain;
}

// The keys whose character is a control character of their own.
enum class ControlCharacterKey : std::uint8_t { backspace, tab, enter, escape, count };

// Their keystrokes by modifier. Shift makes Tab the back-tab and leaves the others as they are.
struct ControlCharacterStrokes {
    KeyStroke plain, shift, ctrl, alt;
};
// clang-format off
inline constexpr std::array<ControlCharacterStrokes, static_cast<std::size_t>(ControlCharacterKey::count)>
    control_character_strokes = {{
    // plain                     shift                       ctrl                        alt
    {{character::backspace, 14}, {character::backspace, 14}, {character::del, 14},       {0, 14}},   // Backspace
    {{character::tab, 15},       {0, 15},                    {0, 148},                   {0, 165}},  // Tab
    {{character::enter, 28},     {character::enter, 28},     {character::line_feed, 28}, {0, 28}},   // Enter
    {{character::escape, 1},     {character::escape, 1},     {character::escape, 1},     {0, 1}},    // Esc
}};
// clang-format on

constexpr KeyStroke control_character_key(ControlCharacterKey key, KeyModifiers modifiers) {
    const ControlCharacterStrokes& strokes = control_character_strokes[static_cast<std::size_t>(key)];
    return by_modifiers(modifiers, strokes.plain, strokes.shift, strokes.ctrl, strokes.alt);
}

// Ctrl with a key of the number row that has a control character: that of the symbol over it.
struct CtrlSymbolKey {
    std::uint8_t character;
    std::uint8_t symbol;
};
inline constexpr std::array<CtrlSymbolKey, 3> ctrl_number_row = {{{'2', '@'}, {'6', '^'}, {'-', '_'}}};

// Alt with a key of the number row; Alt with a letter gives the letter's scan code.
struct AltKey {
    std::uint8_t character;
    std::uint8_t scan;
};
inline constexpr std::array<AltKey, 12> alt_number_row = {{
    {'1', 120},
    {'2', 121},
    {'3', 122},
    {'4', 123},
    {'5', 124},
    {'6', 125},
    {'7', 126},
    {'8', 127},
    {'9', 128},
    {'0', 129},
    {'-', 130},
    {'=', 131},
}};

// Keys without a character code.
enum class ExtendedKey : std::uint8_t {
    up,
    down,
    right,
    left,
    home,
    end,
    insert,
    del,
    page_up,
    page_down,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    back_tab,
    count
};

// Their scan codes by modifier. Shift leaves the cursor keys as they are, as on the PC.
struct ExtendedScans {
    std::uint8_t plain, shift, ctrl, alt;
};
inline constexpr std::array<ExtendedScans, static_cast<std::size_t>(ExtendedKey::count)> extended_scans = {{
    // plain shift ctrl alt
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {77, 77, 116, 157},    // Right
    {75, 75, 115, 155},    // Left
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {82, 82, 146, 162},    // Insert
    {83, 83, 147, 163},    // Delete
    {73, 73, 132, 153},    // Page Up
    {81, 81, 118, 161},    // Page Down
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
    {15, 15, 148, 165},    // Shift-Tab
}};

constexpr KeyStroke extended_key(ExtendedKey key, KeyModifiers modifiers) {
    const ExtendedScans& scans = extended_scans[static_cast<std::size_t>(key)];
    return {0, by_modifiers(modifiers, scans.plain, scans.shift, scans.ctrl, scans.alt)};
}

// A modified Tab is the back-tab, the key that terminals send for Shift-Tab.
static_assert(control_character_key(ControlCharacterKey::tab, {.shift = true}) ==
                  extended_key(ExtendedKey::back_tab, {.shift = true}) &&
              control_character_key(ControlCharacterKey::tab, {.ctrl = true}) ==
                  extended_key(ExtendedKey::back_tab, {.ctrl = true}) &&
              control_character_key(ControlCharacterKey::tab, {.alt = true}) ==
                  extended_key(ExtendedKey::back_tab, {.alt = true}));

// A printable ASCII character, 20h-7Eh, typed on its key.
constexpr KeyStroke printable_key(std::uint8_t character) { return {character, printable_scans[character - 0x20]}; }

// The scan code of Alt with the key of this character, for the keys where the PC has one: the
// letters and the number row.
constexpr std::optional<std::uint8_t> alt_scan(std::uint8_t character) {
    if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')) {
        return printable_scans[character - 0x20];
    }
    const auto number = std::find_if(alt_number_row.begin(), alt_number_row.end(),
                                     [character](const AltKey& key) { return key.character == character; });
    if (number != alt_number_row.end()) return number->scan;
    return std::nullopt;
}

// Ctrl with the key of this unshifted character, where the PC has a keystroke for it: the control
// character of a letter or of [ \ ], or of the symbol over 2, 6 and -, on that key.
constexpr std::optional<KeyStroke> ctrl_key(std::uint8_t character) {
    const auto on_key = [character](std::uint8_t control) {
        return KeyStroke{static_cast<std::uint8_t>(control & 0x1F), printable_key(character).scan};
    };
    if ((character >= 'a' && character <= 'z') || character == '[' || character == '\\' || character == ']') {
        return on_key(character);
    }
    const auto number = std::find_if(ctrl_number_row.begin(), ctrl_number_row.end(),
                                     [character](const CtrlSymbolKey& key) { return key.character == character; });
    if (number != ctrl_number_row.end()) return on_key(number->symbol);
    return std::nullopt;
}

// Ctrl or Alt with the key of this unshifted character, Alt first as the BIOS looks at them;
// none where the PC has no such keystroke, or neither is held.
constexpr std::optional<KeyStroke> ctrl_alt_key(std::uint8_t character, KeyModifiers modifiers) {
    if (modifiers.alt) {
        const std::optional<std::uint8_t> scan = alt_scan(character);
        if (!scan) return std::nullopt;
        return KeyStroke{0, *scan};
    }
    if (modifiers.ctrl) return ctrl_key(character);
    return std::nullopt;
}

}  // namespace console
