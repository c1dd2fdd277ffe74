#pragma once

// Bytes from the terminal on their way to the machine's keyboard. An Esc byte may begin a key's
// sequence or be the Esc key itself; it counts as the key once no further byte has come for
// lone_escape_wait_us (a terminal sends a sequence's bytes together).

#include <cstdint>
#include <span>
#include <vector>

#include "console/machine.h"

namespace terminal {

using console::Machine;

inline constexpr std::uint64_t lone_escape_wait_us = 30'000;

class TerminalInput {
public:
    void add(std::span<const std::uint8_t> bytes, std::uint64_t now_us);

    enum class Keys { delivered, dropped };
    // Decodes the keys that are complete into the machine's keyboard (Ctrl-C as the break key);
    // a prefix left waiting since lone_escape_wait_us before now_us counts as what it stands for.
    // With the keys dropped, only the break key arrives, and nothing is left waiting to arrive
    // later: a prefix counts at once.
    void deliver(Machine& machine, std::uint64_t now_us, Keys keys = Keys::delivered);

    // When a waiting prefix will count on its own; forever_us when none waits.
    std::uint64_t prefix_deadline_us() const;

private:
    std::vector<std::uint8_t> pending_;
    std::uint64_t last_arrival_us_ = 0;
};

}  // namespace terminal
