#include "tools/held_signals.h"

namespace tools {

namespace {

sigset_t ending_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : outside_ending_signals) sigaddset(&signals, signal_number);
    return signals;
}

}  // namespace

HeldEndingSignals::HeldEndingSignals() {
    const sigset_t signals = ending_signals();
    sigprocmask(SIG_BLOCK, &signals, &previous_);
}

HeldEndingSignals::~HeldEndingSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool HeldEndingSignals::pending() const {
    sigset_t waiting;
    sigpending(&waiting);
    for (const int signal_number : outside_ending_signals) {
        if (sigismember(&waiting, signal_number) == 1 && sigismember(&previous_, signal_number) == 0) return true;
    }
    return false;
}

}  // namespace tools
