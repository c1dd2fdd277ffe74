#pragma once

// The signals that end a recording from outside (SIGINT, SIGQUIT, SIGHUP, SIGTERM: Ctrl-C, a
// closed terminal, kill), held back while it runs, so that it stops where it is and takes its
// temporary file and its progress line away first. Once it has, the signal goes through and
// ends the program as it would have ended it at once.

#include <signal.h>

namespace tools {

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
