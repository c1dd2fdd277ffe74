#pragma once

// A pseudo-terminal for tests of what needs a real terminal: the program holds its terminal
// side; the test plays the terminal emulator on the other side, reads what was written there
// and can hang the terminal up by closing that side.

#include <string>
#include <string_view>

namespace testing_support {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // False when the system gave none.
    bool opened() const { return terminal_fd_ >= 0; }
    int terminal_fd() const { return terminal_fd_; }
    // What the program has written so far, taken away without waiting.
    std::string written();
    // What the emulator sends, keys or answers, as they are: the terminal side is put in raw mode
    // first, so that its line discipline neither echoes them nor holds them back for a line end.
    void send(std::string_view bytes);
    // Like a terminal emulator whose window was made this size (no one is signalled: the
    // pseudo-terminal is no one's controlling terminal).
    void resize(int columns, int rows);
    // Like a terminal emulator that went away: the terminal side reads an error from then on.
    void hang_up();

private:
    int emulator_fd_ = -1;
    int terminal_fd_ = -1;
};

}  // namespace testing_support
