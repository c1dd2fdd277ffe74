#pragma once

// Holding the real terminal: its modes, its screen and the signals that concern it.
//
// Taking it, in this order: the signal handlers go in, the terminal's modes are saved and raw
// mode set (no echo, no line editing, no signals from keys, so Ctrl-C arrives as a byte and is
// the machine's break key; no flow control, so Ctrl-S and Ctrl-Q are keys; no output
// processing, since every move is an explicit cursor position), the terminal is asked what it
// can do where the owner wants to know (terminal_query.h: in raw mode, so no answer is echoed,
// and on the screen the user was on, which a terminal that answers nothing leaves as it was),
// then the alternate screen, then auto-wrap off (the bottom-right cell must never scroll) and
// the cursor hidden until the first frame shows it. Giving it back writes what the owner asked
// to have written then (also_restore), then undoes the same steps in the reverse order.
//
// Every ending gives it back: release() on a normal end, end_as_hung_up() when the terminal's
// input has ended, and the handlers on every signal whose default action ends the process or
// dumps core (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the crash signals, SIGUSR1, SIGALRM, SIGPIPE,
// the real-time signals and the rest), which restore the terminal with async-signal-safe calls
// only and then end the process by the same signal as if no handler had been there. A signal
// ignored when the terminal is taken (as under nohup) gets no handler and stays ignored. SIGTSTP
// gives the terminal back and stops; SIGCONT and SIGWINCH are reported to the owner (through
// events() and the wake descriptor), which takes the terminal again or redraws.
//
// There is one terminal, so at most one session may hold it at a time.

#include <cstddef>
#include <string_view>

#include "terminal/terminal_query.h"

namespace terminal {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

class TerminalSession {
public:
    TerminalSession(int input_fd, int output_fd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Both descriptors are terminals.
    bool is_terminal() const;

    // False when there is no terminal to take (or another session holds it). With `ask`, the
    // terminal's answers to the query are kept for answers().
    bool take(bool ask = false);
    // From the last take that asked; none otherwise.
    const TerminalAnswers& answers() const { return answers_; }

    // Bytes to write first whenever the terminal is given back, on every ending and on a stop,
    // for what the owner changed besides the session's own modes (the end of a frame cut short,
    // palette entries); they replace the ones set before. Copied to where the signal handlers
    // can reach them without allocating, at most most_restore_bytes of them; taking the
    // terminal empties them.
    static constexpr std::size_t most_restore_bytes = 1024;
    void also_restore(std::string_view bytes);
    // Gives the terminal back; does nothing when it is not taken.
    void release();
    // For a terminal that is gone (its input ended): gives back whatever is left of it and ends
    // the process as a hang-up does, by SIGHUP's default action, even where SIGHUP was ignored
    // from the start, since nothing is left to wait for.
    [[noreturn]] void end_as_hung_up();
    bool taken() const { return taken_; }

    // After the process was stopped and continued: the terminal may be in anyone's modes, so it
    // is taken again (raw mode, alternate screen) without saving its modes anew.
    void take_again();

    // Writes all bytes, retrying short writes, with the catchable signals blocked meanwhile so
    // that no handler can cut in between two halves of a sequence.
    void write_all(std::string_view bytes) const;

    // 0 x 0 when the terminal does not say.
    TerminalSize size() const;

    struct Events {
        bool resized = false;
        bool continued = false;
    };
    // The events since the last call; empties the wake descriptor.
    Events events();
    // Readable while an event waits; -1 when the terminal is not taken.
    int wake_fd() const;

private:
    int input_fd_;
    int output_fd_;
    bool taken_ = false;
    TerminalAnswers answers_;
};

}  // namespace terminal
