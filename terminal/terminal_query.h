#pragma once

// Asking the terminal, once as it is taken, what it can do: the colours of its palette entries
// 0..15 (OSC 4 ; n ; ? ST, answered OSC 4 ; n ; rgb:R/G/B with ST or BEL) and whether it knows
// synchronized output (DECRQM CSI ? 2026 $ p, answered CSI ? 2026 ; Ps $ y). A request for the
// primary device attributes (CSI c) comes last: every terminal answers it, and answers in the
// order asked, so once its answer is in, no other answer is still to come. A terminal that
// does not know a request ignores it, so nothing shows on one that answers nothing.
//
// The answers are read in raw mode, before any key is decoded; bytes that are no answer (keys
// typed meanwhile) are handed on as input, and the answers themselves never reach the keys.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// A colour as the terminal reported it, each component at 16-bit scale (rgb:ff/… is 0xFFFF).
struct ReportedColour {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    bool operator==(const ReportedColour&) const = default;
};

inline constexpr std::size_t queried_palette_entries = 16;

struct TerminalAnswers {
    std::array<std::optional<ReportedColour>, queried_palette_entries> palette{};  // by ANSI index
    bool synchronized_output = false;  // DECRPM for mode 2026 said 1 (set) or 2 (reset)
    bool complete = false;             // the device attributes came: nothing more will
    std::string other_input;           // what was no answer, in order: keys for the decoder

    // Every one of the 16 entries was reported.
    bool palette_reported() const;
};

// The request: OSC 4 for entries 0..15, DECRQM for mode 2026, then DA1.
std::string terminal_query();

// What the terminal sent back. Before the device attributes' answer, answers are taken out and
// anything else is input; after it, everything is input. Without it (the wait ran out), a
// sequence cut short at the end is an answer cut short and is dropped.
TerminalAnswers parse_answers(std::string_view bytes);

inline constexpr int answer_wait_ms = 200;

// Writes the request and reads until the device attributes' answer or answer_wait_ms. The
// terminal must be in raw mode; signals should be blocked, so the wait is not cut short.
TerminalAnswers ask_terminal(int input_fd, int output_fd);

}  // namespace terminal
