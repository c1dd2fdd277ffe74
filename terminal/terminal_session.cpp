#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "posix/transfer.h"

namespace terminal {

namespace {

constexpr std::string_view take_bytes = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// The reverse of take_bytes, preceded by the end of any colour a signal cut short.
constexpr std::string_view restore_bytes = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// Signals whose default action ends the process (or dumps core), besides the real-time ones,
// which do too: the terminal goes back, then the signal does what it would have done.
// SIGKILL cannot be caught; SIGTSTP, SIGCONT and SIGWINCH are the owner's.
constexpr int fixed_ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int ending : fixed_ending_signals) sigaddset(&set, ending);
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) sigaddset(&set, real_time);
    return set;
}

// Left unblocked while a frame is written: a fault (or a trap) raised while blocked kills
// without the handler, and a job-control stop only pauses the write.
constexpr std::array<int, 8> unblocked_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGTTOU, SIGTTIN};
constexpr std::array<int, 3> owner_signals = {SIGTSTP, SIGCONT, SIGWINCH};

// What the signal handlers must reach, and nothing else.
struct SignalShared {
    int input_fd = -1;
    int output_fd = -1;
    termios saved_modes{};
    volatile std::sig_atomic_t restore_pending = 0;  // the terminal is in our modes now
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;
    std::array<char, TerminalSession::most_restore_bytes> owner_restore{};
    std::size_t owner_restore_size = 0;
    int wake_read_fd = -1;
    int wake_write_fd = -1;
    // By signal number: what each ending signal did before the session's handler went in, for
    // the signals in ending_installed.
    std::array<struct sigaction, NSIG> ending_previous{};
    sigset_t ending_installed{};
    std::array<struct sigaction, owner_signals.size()> owner_previous{};
    bool held = false;  // a session holds the terminal (touched outside handlers only)
    // Where the crash handlers run when the stack itself has overflowed.
    alignas(16) std::array<char, 64 * 1024> alternate_stack{};
};

SignalShared shared;

// Async-signal-safe: write and tcsetattr only.
void restore_terminal() {
    if (shared.restore_pending == 0) return;
    shared.restore_pending = 0;
    posix::write_all(shared.output_fd, std::string_view(shared.owner_restore.data(), shared.owner_restore_size));
    posix::write_all(shared.output_fd, restore_bytes);
    ::tcsetattr(shared.input_fd, TCSANOW, &shared.saved_modes);
}

void wake_owner() {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(shared.wake_write_fd, &byte, 1);
}

void on_ending_signal(int signal_number) {
    const int saved_errno = errno;
    restore_terminal();
    if (signal_number > 0 && signal_number < NSIG) {
        ::sigaction(signal_number, &shared.ending_previous[static_cast<std::size_t>(signal_number)], nullptr);
    }
    // Still blocked while the handler runs: it arrives, with the old disposition, on return; a
    // fault returns to the faulting instruction and happens again.
    ::raise(signal_number);
    errno = saved_errno;
}

void on_stop_signal(int) {
    const int saved_errno = errno;
    const bool was_taken = shared.restore_pending != 0;
    restore_terminal();
    struct sigaction ours {};
    struct sigaction stop_default {};
    stop_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_default.sa_mask);
    ::sigaction(SIGTSTP, &stop_default, &ours);
    sigset_t only_stop;
    sigset_t before;
    sigemptyset(&only_stop);
    sigaddset(&only_stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &only_stop, &before);
    ::raise(SIGTSTP);  // stops here until SIGCONT
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    if (was_taken) shared.continued = 1;
    wake_owner();
    errno = saved_errno;
}

void on_continue_signal(int) {
    const int saved_errno = errno;
    shared.continued = 1;
    wake_owner();
    errno = saved_errno;
}

void on_resize_signal(int) {
    const int saved_errno = errno;
    shared.resized = 1;
    wake_owner();
    errno = saved_errno;
}

sigset_t catchable_signals() {
    sigset_t set;
    sigfillset(&set);
    for (const int left : unblocked_signals) sigdelset(&set, left);
    return set;
}

// While the terminal is restored, no ending signal may cut the restore short (its handler
// would find it under way and end the process half restored), nor may the owner's signals
// cut in.
sigset_t restore_signals() {
    sigset_t set = ending_signals();
    for (const int owner : owner_signals) sigaddset(&set, owner);
    return set;
}

// The catchable signals and, for a restore, the faults too: one sent by kill waits until the
// terminal is back.
sigset_t release_signals() {
    sigset_t set = catchable_signals();
    const sigset_t endings = ending_signals();
    for (int ending = 1; ending < NSIG; ++ending) {
        if (sigismember(&endings, ending) == 1) sigaddset(&set, ending);
    }
    return set;
}

// Blocks the signals (by default the catchable ones) for the lifetime of the value.
class SignalsBlocked {
public:
    explicit SignalsBlocked(const sigset_t& signals = catchable_signals()) {
        ::sigprocmask(SIG_BLOCK, &signals, &before_);
    }
    ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t before_{};
};

termios raw_modes(const termios& modes) {
    termios raw = modes;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

void install(int signal_number, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    // Every handler may be restoring the terminal.
    action.sa_mask = restore_signals();
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    ::sigaction(signal_number, &action, previous);
}

// Unless someone (a sanitizer) has set one up already.
void ensure_alternate_stack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t ours{};
    ours.ss_sp = shared.alternate_stack.data();
    ours.ss_size = shared.alternate_stack.size();
    ::sigaltstack(&ours, nullptr);
}

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {}

TerminalSession::~TerminalSession() { release(); }

bool TerminalSession::is_terminal() const { return ::isatty(input_fd_) == 1 && ::isatty(output_fd_) == 1; }

bool TerminalSession::take(bool ask) {
    if (taken_) return true;
    if (shared.held || !is_terminal()) return false;
    termios modes{};
    if (::tcgetattr(input_fd_, &modes) != 0) return false;
    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return false;

    const SignalsBlocked blocked;
    shared.held = true;
    shared.input_fd = input_fd_;
    shared.output_fd = output_fd_;
    shared.saved_modes = modes;
    shared.wake_read_fd = wake[0];
    shared.wake_write_fd = wake[1];
    shared.resized = 0;
    shared.continued = 0;
    ensure_alternate_stack();
    const sigset_t endings = ending_signals();
    sigemptyset(&shared.ending_installed);
    for (int ending = 1; ending < NSIG; ++ending) {
        if (sigismember(&endings, ending) != 1) continue;
        struct sigaction& previous = shared.ending_previous[static_cast<std::size_t>(ending)];
        // One who started us with a signal ignored (nohup) keeps it ignored.
        if (::sigaction(ending, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        install(ending, on_ending_signal, nullptr);
        sigaddset(&shared.ending_installed, ending);
    }
    install(SIGTSTP, on_stop_signal, &shared.owner_previous[0]);
    install(SIGCONT, on_continue_signal, &shared.owner_previous[1]);
    install(SIGWINCH, on_resize_signal, &shared.owner_previous[2]);

    shared.owner_restore_size = 0;
    const termios raw = raw_modes(modes);
    ::tcsetattr(input_fd_, TCSANOW, &raw);
    shared.restore_pending = 1;
    answers_ = ask ? ask_terminal(input_fd_, output_fd_) : TerminalAnswers{};
    posix::write_all(output_fd_, take_bytes);
    taken_ = true;
    return true;
}

void TerminalSession::also_restore(std::string_view bytes) {
    if (!taken_) return;
    const SignalsBlocked blocked(release_signals());
    // A crash handler may still come: it finds either none of the bytes or all of them.
    const std::size_t size = std::min(bytes.size(), shared.owner_restore.size());
    shared.owner_restore_size = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::copy_n(bytes.begin(), size, shared.owner_restore.begin());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    shared.owner_restore_size = size;
}

void TerminalSession::take_again() {
    if (!taken_) return;
    const SignalsBlocked blocked;
    const termios raw = raw_modes(shared.saved_modes);
    ::tcsetattr(input_fd_, TCSANOW, &raw);
    posix::write_all(output_fd_, take_bytes);
    shared.restore_pending = 1;
}

void TerminalSession::release() {
    if (!taken_) return;
    const SignalsBlocked blocked(release_signals());
    restore_terminal();
    for (std::size_t index = 0; index < owner_signals.size(); ++index) {
        ::sigaction(owner_signals[owner_signals.size() - 1 - index],
                    &shared.owner_previous[owner_signals.size() - 1 - index], nullptr);
    }
    for (int ending = NSIG - 1; ending > 0; --ending) {
        if (sigismember(&shared.ending_installed, ending) == 1) {
            ::sigaction(ending, &shared.ending_previous[static_cast<std::size_t>(ending)], nullptr);
        }
    }
    sigemptyset(&shared.ending_installed);
    ::close(shared.wake_read_fd);
    ::close(shared.wake_write_fd);
    shared.wake_read_fd = -1;
    shared.wake_write_fd = -1;
    shared.held = false;
    taken_ = false;
}

void TerminalSession::end_as_hung_up() {
    release();
    struct sigaction hang_up_default {};
    hang_up_default.sa_handler = SIG_DFL;
    sigemptyset(&hang_up_default.sa_mask);
    ::sigaction(SIGHUP, &hang_up_default, nullptr);
    sigset_t hang_up;
    sigemptyset(&hang_up);
    sigaddset(&hang_up, SIGHUP);
    ::sigprocmask(SIG_UNBLOCK, &hang_up, nullptr);
    ::raise(SIGHUP);
    ::_exit(128 + SIGHUP);  // not reached: the signal has ended the process
}

void TerminalSession::write_all(std::string_view bytes) const {
    if (bytes.empty()) return;
    const SignalsBlocked blocked;
    posix::write_all(output_fd_, bytes);  // a terminal that is gone takes nothing more
}

TerminalSize TerminalSession::size() const {
    winsize window{};
    if (::ioctl(output_fd_, TIOCGWINSZ, &window) != 0) return {};
    return {window.ws_col, window.ws_row};
}

TerminalSession::Events TerminalSession::events() {
    if (!taken_) return {};
    char drain[64];
    while (::read(shared.wake_read_fd, drain, sizeof drain) > 0) {}
    const SignalsBlocked blocked;
    Events events;
    events.resized = shared.resized != 0;
    events.continued = shared.continued != 0;
    shared.resized = 0;
    shared.continued = 0;
    return events;
}

int TerminalSession::wake_fd() const { return taken_ ? shared.wake_read_fd : -1; }

}  // namespace terminal
