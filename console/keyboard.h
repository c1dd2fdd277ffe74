#pragma once

// The BIOS keyboard as the program reads it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/machine.h"

namespace console {

// Scan codes the program acts on.
namespace scan {
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
}  // namespace scan

// The BIOS keystrokes of the named keys (character code, scan code).
namespace keys {
inline constexpr KeyStroke enter{13, 28};
inline constexpr KeyStroke escape{27, 1};
inline constexpr KeyStroke up{0, 72};
inline constexpr KeyStroke down{0, 80};
inline constexpr KeyStroke left{0, 75};
inline constexpr KeyStroke right{0, 77};
inline constexpr KeyStroke home{0, 71};
inline constexpr KeyStroke end{0, 79};
inline constexpr KeyStroke page_up{0, 73};
inline constexpr KeyStroke page_down{0, 81};
inline constexpr KeyStroke f1{0, 59};
inline constexpr KeyStroke space{' ', 57};
}  // namespace keys

// Scan codes of the printable ASCII characters, 20h-7Eh, on a US keyboard: the key each sits on.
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
