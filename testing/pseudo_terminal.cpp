#include "testing/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>

namespace testing_support {

PseudoTerminal::PseudoTerminal() {
    // Never the test's controlling terminal, so that its hang-up signals nobody.
    emulator_fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (emulator_fd_ < 0) return;
    std::array<char, 128> name{};
    if (::grantpt(emulator_fd_) != 0 || ::unlockpt(emulator_fd_) != 0 ||
        ::ptsname_r(emulator_fd_, name.data(), name.size()) != 0) {
        return;
    }
    ::fcntl(emulator_fd_, F_SETFL, O_NONBLOCK);
    terminal_fd_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal() {
    if (terminal_fd_ >= 0) ::close(terminal_fd_);
    hang_up();
}

std::string PseudoTerminal::written() {
    std::string out;
    std::array<char, 4096> buffer{};
    ssize_t count;
    while (emulator_fd_ >= 0 && (count = ::read(emulator_fd_, buffer.data(), buffer.size())) > 0) {
        out.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return out;
}

void PseudoTerminal::send(std::string_view bytes) {
    termios modes{};
    if (::tcgetattr(terminal_fd_, &modes) == 0) {
        ::cfmakeraw(&modes);
        ::tcsetattr(terminal_fd_, TCSANOW, &modes);
    }
    // A pseudo-terminal takes far more than a test sends before the other side reads.
    [[maybe_unused]] const ssize_t sent = ::write(emulator_fd_, bytes.data(), bytes.size());
}

void PseudoTerminal::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(terminal_fd_, TIOCSWINSZ, &size);
}

void PseudoTerminal::hang_up() {
    if (emulator_fd_ >= 0) ::close(emulator_fd_);
    emulator_fd_ = -1;
}

}  // namespace testing_support
