#pragma once

// Console text with pipe codes: '|' and two code letters set the foreground (|01..|15) or the
// background (|B0..|BF), draw a random colour (|RB, |RF, |RC) or end the line (|NL). Colours set
// by codes last until the end of the call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/machine.h"

namespace console {

enum class PipeCodeKind : std::uint8_t {
    foreground,         // |01..|09, |10..|15
    background,         // |B0..|B9, |BA..|BF
    random_foreground,  // |RF
    random_background,  // |RB
    random_attribute,   // |RC
    line_end,           // |NL
    dropped,            // any other "R" code, a lone "|R" at the end included
    written_back,       // anything else: '|' and its letters, upper-cased
};

// What the writer does with one code. Letters are read case-insensitively.
struct PipeCode {
    // From the '|' on, even where the text ends sooner.
    static constexpr std::size_t bytes_taken = 3;

    PipeCodeKind kind = PipeCodeKind::written_back;
    std::uint8_t colour = 0;  // of foreground and background codes
    std::array<char, bytes_taken> written{};
    std::uint8_t written_size = 0;

    // What a written_back code shows: the '|' and the letters there are, upper-cased.
    std::string_view written_text() const { return {written.data(), written_size}; }
};

// The code at the start of `text`, which starts with its '|'. A '|' with fewer than two
// characters after it takes only the letters that are there.
PipeCode read_pipe_code(std::string_view text);

void write_piped(Machine& machine, std::string_view text);

// Carriage return and line feed.
void write_line(Machine& machine);

}  // namespace console
