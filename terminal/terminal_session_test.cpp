#include "terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <csignal>

#include "testing/pseudo_terminal.h"

namespace terminal {
namespace {

// Every signal whose handler the session installs.
constexpr int handled_signals[] = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,
                                   SIGFPE,  SIGILL, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};

struct sigaction installed(int signal_number) {
    struct sigaction action {};
    ::sigaction(signal_number, nullptr, &action);
    return action;
}

TEST(TerminalSession, NoHandledSignalCanCutIntoAHandlersRestore) {
    testing_support::PseudoTerminal pseudo_terminal;
    if (!pseudo_terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    struct sigaction before[std::size(handled_signals)];
    for (std::size_t index = 0; index < std::size(handled_signals); ++index) {
        before[index] = installed(handled_signals[index]);
    }
    TerminalSession session(pseudo_terminal.terminal_fd(), pseudo_terminal.terminal_fd());
    ASSERT_TRUE(session.take());
    for (const int handled : handled_signals) {
        const struct sigaction action = installed(handled);
        if (action.sa_handler == SIG_IGN) continue;  // ignored from the start, and left so
        for (const int blocked : handled_signals) {
            EXPECT_TRUE(sigismember(&action.sa_mask, blocked))
                << "signal " << blocked << " can interrupt the handler of " << handled;
        }
    }
    session.release();
    for (std::size_t index = 0; index < std::size(handled_signals); ++index) {
        EXPECT_EQ(installed(handled_signals[index]).sa_handler, before[index].sa_handler)
            << "signal " << handled_signals[index] << " not given back";
    }
}

}  // namespace
}  // namespace terminal
