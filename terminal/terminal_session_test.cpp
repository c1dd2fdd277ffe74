#include "terminal/terminal_session.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "testing/pseudo_terminal.h"

namespace terminal {
namespace {

constexpr std::string_view take_bytes = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr std::string_view restore_bytes = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// Every signal whose default action ends the process or dumps core, but SIGKILL, which no
// handler can catch.
std::vector<int> ending_signals() {
    std::vector<int> signals = {
        SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
        SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
    };
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) signals.push_back(real_time);
    return signals;
}

// Every signal whose handler the session installs.
std::vector<int> handled_signals() {
    std::vector<int> signals = ending_signals();
    signals.insert(signals.end(), {SIGTSTP, SIGCONT, SIGWINCH});
    return signals;
}

struct sigaction installed(int signal_number) {
    struct sigaction action {};
    ::sigaction(signal_number, nullptr, &action);
    return action;
}

std::string name_of(int signal_number) {
    return std::to_string(signal_number) + " (" + ::strsignal(signal_number) + ")";
}

TEST(TerminalSession, NoHandledSignalCanCutIntoAHandlersRestore) {
    testing_support::PseudoTerminal pseudo_terminal;
    if (!pseudo_terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    const std::vector<int> handled = handled_signals();
    std::vector<struct sigaction> before;
    for (const int signal_number : handled) before.push_back(installed(signal_number));
    TerminalSession session(pseudo_terminal.terminal_fd(), pseudo_terminal.terminal_fd());
    ASSERT_TRUE(session.take());
    for (const int handled_signal : handled) {
        const struct sigaction action = installed(handled_signal);
        if (action.sa_handler == SIG_IGN) continue;  // ignored from the start, and left so
        EXPECT_NE(action.sa_handler, SIG_DFL) << "no handler for " << name_of(handled_signal);
        for (const int blocked : handled) {
            EXPECT_TRUE(sigismember(&action.sa_mask, blocked))
                << "signal " << name_of(blocked) << " can interrupt the handler of " << name_of(handled_signal);
        }
    }
    session.release();
    for (std::size_t index = 0; index < handled.size(); ++index) {
        EXPECT_EQ(installed(handled[index]).sa_handler, before[index].sa_handler)
            << "signal " << name_of(handled[index]) << " not given back";
    }
}

TEST(TerminalSession, ASignalIgnoredWhenTheTerminalIsTakenStaysIgnored) {
    testing_support::PseudoTerminal pseudo_terminal;
    if (!pseudo_terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    const std::vector<int> endings = ending_signals();
    std::vector<struct sigaction> before(endings.size());
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t index = 0; index < endings.size(); ++index) ::sigaction(endings[index], &ignore, &before[index]);
    {
        TerminalSession session(pseudo_terminal.terminal_fd(), pseudo_terminal.terminal_fd());
        ASSERT_TRUE(session.take());
        for (const int ending : endings) EXPECT_EQ(installed(ending).sa_handler, SIG_IGN) << name_of(ending);
    }
    for (std::size_t index = 0; index < endings.size(); ++index) {
        EXPECT_EQ(installed(endings[index]).sa_handler, SIG_IGN) << name_of(endings[index]);
        ::sigaction(endings[index], &before[index], nullptr);
    }
}

// In the death test's own process: the signal with its default action, as a program starts
// with it (a sanitizer's crash handler would report and pick its own status), the terminal
// taken, then the signal. No core file is left behind.
void take_the_terminal_then_raise(int terminal_fd, int signal_number) {
    ::prctl(PR_SET_DUMPABLE, 0);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    std::signal(signal_number, SIG_DFL);
    TerminalSession session(terminal_fd, terminal_fd);
    if (!session.take()) ::_exit(2);
    ::raise(signal_number);
    ::_exit(3);
}

bool same_modes(const termios& left, const termios& right) {
    return left.c_iflag == right.c_iflag && left.c_oflag == right.c_oflag && left.c_cflag == right.c_cflag &&
           left.c_lflag == right.c_lflag && std::memcmp(left.c_cc, right.c_cc, sizeof left.c_cc) == 0;
}

TEST(TerminalSessionDeathTest, EveryEndingSignalGivesTheTerminalBackThenEndsTheProcessItself) {
    testing_support::PseudoTerminal terminal;
    if (!terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    termios cooked{};
    ASSERT_EQ(::tcgetattr(terminal.terminal_fd(), &cooked), 0);
    ASSERT_NE(cooked.c_lflag & ICANON, 0U);
    for (const int ending : ending_signals()) {
        EXPECT_EXIT(take_the_terminal_then_raise(terminal.terminal_fd(), ending), ::testing::KilledBySignal(ending), "")
            << name_of(ending);
        EXPECT_EQ(terminal.written(), std::string(take_bytes) + std::string(restore_bytes)) << name_of(ending);
        termios after{};
        ASSERT_EQ(::tcgetattr(terminal.terminal_fd(), &after), 0);
        EXPECT_TRUE(same_modes(after, cooked)) << "raw mode left on by " << name_of(ending);
        ::tcsetattr(terminal.terminal_fd(), TCSANOW, &cooked);
    }
}

}  // namespace
}  // namespace terminal
