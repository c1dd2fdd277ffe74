#pragma once

// Turns the bytes a terminal sends for keys into BIOS keystrokes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/front_end.h"

namespace terminal {

using console::KeyStroke;

struct DecodedInput {
    enum class Kind {
        key,         // `key` holds the keystroke
        break_key,   // Ctrl-C: the machine's break key
        ignored,     // a sequence that is no key of the PC's (mouse, focus, unknown): dropped
        incomplete,  // the bytes so far begin a longer sequence; nothing is consumed
    };
    Kind kind = Kind::ignored;
    std::size_t consumed = 0;  // bytes of the input taken by this result
    KeyStroke key{};
};

// Decodes the first key at the start of `input` (which must not be empty). With `complete`
// set no more bytes will follow soon (the lone-Esc wait has passed), so a prefix is taken as
// what it stands for, a lone Esc included, and `incomplete` is never returned (except for
// an empty input, which holds nothing to decide).
DecodedInput decode_key(std::span<const std::uint8_t> input, bool complete);

}  // namespace terminal
