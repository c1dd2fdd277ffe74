#pragma once

// The signals that end a tool from outside (SIGINT, SIGQUIT, SIGHUP, SIGTERM: Ctrl-C, a closed
// terminal, kill), held back while it makes something it must not leave half made (a recording,
// show's directory), so that it takes that away first. Once it has, the signal goes through and
// ends the program as it would have ended it at once.

#include <signal.h>

#include <array>

namespace tools {

inline constexpr std::array<int, 4> outside_ending_signals = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

class HeldEndingSignals {
public:
    HeldEndingSignals();
    // Lets a signal that came through, with the handling it had before.
    ~HeldEndingSignals();
    HeldEndingSignals(const HeldEndingSignals&) = delete;
    HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;

    // Whether one of them came and waits.
    bool pending() const;

private:
    sigset_t previous_{};
};

}  // namespace tools
