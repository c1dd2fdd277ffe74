#pragma once

// The input of the loader fuzz target: a presentation file, then a key script, then one byte
// that counts the script's keys.
//
//   [presentation file ...] [key byte × n] [n]
//
// The count is the last byte modulo 32 (fewer when the input is shorter), which bounds the work
// of one input. A key byte's low four bits choose the key from key_script_alphabet; its high four
// bits are the pause before the key, in tenths of a second of the virtual clock, so that a key
// can also arrive during an automatic scroll or a fade rather than always before it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/keyboard.h"
#include "headless/headless_front_end.h"

namespace testing_support {

inline constexpr std::size_t most_script_keys = 31;
inline constexpr std::uint64_t key_pause_step_us = 100'000;

// A keystroke, or the break key when is_break is set.
struct ScriptKey {
    console::KeyStroke stroke;
    bool is_break = false;
};

// Every key the menus and the viewer act on, exports included, an extended key and two plain
// ones that they ignore, and the break key.
inline constexpr std::array<ScriptKey, 16> key_script_alphabet{{
    {console::keys::enter},
    {console::keys::escape},
    {console::keys::up},
    {console::keys::down},
    {console::keys::left},
    {console::keys::right},
    {console::keys::home},
    {console::keys::end},
    {console::keys::page_up},
    {console::keys::page_down},
    {console::keys::f1},
    {{'B', 0x30}},
    {{'T', 0x14}},
    {{'x', 0x2D}},
    {{'\t', 0x0F}},
    {{}, true},
}};

struct LoaderFuzzInput {
    std::span<const std::uint8_t> presentation;
    std::span<const std::uint8_t> keys;
};

LoaderFuzzInput split_loader_fuzz_input(std::span<const std::uint8_t> input);

// The input that splits into this presentation and these keys (at most most_script_keys of
// them), each key byte an index into key_script_alphabet plus its pause in the high bits.
std::vector<std::uint8_t> join_loader_fuzz_input(std::span<const std::uint8_t> presentation,
                                                 std::span<const std::uint8_t> key_bytes);

// The key byte of alphabet entry `index` after a pause of `pause_tenths` tenths of a second.
std::uint8_t key_byte(std::size_t index, unsigned pause_tenths = 0);

// Types the script into the front end, each key at its time.
void type_key_script(headless::HeadlessFrontEnd& front_end, std::span<const std::uint8_t> keys);

}  // namespace testing_support
