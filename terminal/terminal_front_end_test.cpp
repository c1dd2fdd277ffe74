#include "terminal/terminal_front_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console/console_writer.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/standard_output.h"
#include "testing/pseudo_terminal.h"

namespace terminal {
namespace {

struct Pipe {
    explicit Pipe(int flags) { EXPECT_EQ(::pipe2(fds, flags | O_CLOEXEC), 0); }
    ~Pipe() {
        for (const int fd : fds) ::close(fd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int fds[2] = {-1, -1};
};

// The front end on two pipes: what it is given to read and what it writes. No terminal, so it
// stays on the stream.
struct PipedFrontEnd : ::testing::Test {
    void type(std::string_view bytes) {
        EXPECT_EQ(::write(input.fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string written() {
        std::string out;
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(output.fds[0], buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(count));
        }
        return out;
    }

    Pipe input{0};
    Pipe output{O_NONBLOCK};
    TerminalFrontEnd front_end{input.fds[0], output.fds[1], ColourMode::true_colour};
    Machine machine{front_end};
};

TEST_F(PipedFrontEnd, ConsoleTextAndStandardOutputGoOutAsAStream) {
    console::set_foreground(machine, 12);
    console::console_write(machine, "Hi\a\r\n");
    console::write_standard_output(machine, "out\n");
    front_end.present(machine.display);
    EXPECT_EQ(written(), "\x1b[0;91mHi\a\x1b[0m\r\nout\n");
    front_end.present(machine.display);
    EXPECT_EQ(written(), "") << "what went out is not sent again";
}

TEST_F(PipedFrontEnd, FinishEndsAnUnendedStopLineOnce) {
    console::begin_stop_message(machine);
    console::console_write(machine, "Runtime error");
    front_end.present(machine.display);
    console::write_standard_output(machine, "after\n");
    front_end.finish(machine.display, 2);
    EXPECT_EQ(written(), "Runtime error\r\nafter\n");
}

TEST_F(PipedFrontEnd, FullScreenWithoutATerminalEndsTheProgram) {
    console::console_write(machine, "before");
    console::clear_screen(machine);
    console::console_write(machine, "label on the page");
    try {
        front_end.present(machine.display);
        ADD_FAILURE() << "no console::ProgramEnd";
    } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.status, no_terminal_status);
    }
    EXPECT_EQ(written(), "before");
    console::console_write(machine, "!");
    front_end.finish(machine.display, no_terminal_status);
    EXPECT_EQ(written(), "!");
}

TEST_F(PipedFrontEnd, AStopLineOverAPageNotYetShownIsStillWritten) {
    console::clear_screen(machine);
    console::console_write(machine, "label on the page");
    console::begin_stop_message(machine);
    console::console_write(machine, "Runtime error");
    front_end.finish(machine.display, 2);
    EXPECT_EQ(written(), "Runtime error\r\n");
}

TEST_F(PipedFrontEnd, APassedDeadlineStillTakesTheKeysThatAreThere) {
    type("x\x1b[B");
    front_end.wait_until(machine, 0, false);
    ASSERT_EQ(machine.keyboard.buffer.size(), 2U);
    EXPECT_EQ(machine.keyboard.buffer[0], (console::KeyStroke{'x', 45}));
    EXPECT_EQ(machine.keyboard.buffer[1], (console::KeyStroke{0, 80}));
}

TEST_F(PipedFrontEnd, WaitForAKeyReturnsWithItAndOnTheBreakKey) {
    type("q");
    front_end.wait_until(machine, console::forever_us, true);
    EXPECT_EQ(machine.keyboard.buffer.size(), 1U);
    machine.keyboard.buffer.clear();
    type("\x03");
    front_end.wait_until(machine, console::forever_us, true);
    EXPECT_TRUE(machine.keyboard.break_pressed);
}

TEST_F(PipedFrontEnd, TheEndOfTheInputEndsTheProgramAsAHangUpWould) {
    ::close(input.fds[1]);
    input.fds[1] = -1;
    try {
        front_end.wait_until(machine, console::forever_us, true);
        ADD_FAILURE() << "the wait went on with no input left";
    } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.status, hang_up_status);
    }
}

TEST_F(PipedFrontEnd, TheBreakKeyCutsATimedWaitShort) {
    type("\x03");
    const std::uint64_t deadline_us = front_end.now_us() + 3'600'000'000;
    front_end.wait_until(machine, deadline_us, false);
    EXPECT_TRUE(machine.keyboard.break_pressed);
    EXPECT_LT(front_end.now_us(), deadline_us);
}

// The front end on a pseudo-terminal, which it takes as the real one.
struct TerminalFrontEndOnATerminal : ::testing::Test {
    void SetUp() override {
        if (!terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    }

    testing_support::PseudoTerminal terminal;
    TerminalFrontEnd front_end{terminal.terminal_fd(), terminal.terminal_fd(), ColourMode::true_colour};
    Machine machine{front_end};
};

TEST_F(TerminalFrontEndOnATerminal, TextFromBeforeTheFullScreenIsStreamedBeforeTheTerminalIsTaken) {
    console::console_write(machine, "before");
    console::clear_screen(machine);
    console::console_write(machine, "label");
    front_end.present(machine.display);
    const std::string out = terminal.written();
    EXPECT_EQ(out.rfind("before\x1b[?1049h", 0), 0U) << out;
    front_end.finish(machine.display, 0);
}

TEST_F(TerminalFrontEndOnATerminal, EachPresentStartsFromWhatTheLastLeftOnTheTerminal) {
    console::fill_screen(machine, 0x1F, 'x');
    front_end.present(machine.display);
    terminal.written();
    // The colours are known from the last frame and the cursor stands on the cell: neither is
    // sent again, only the cursor's step back after the glyph.
    machine.display.text_page[0] = 'y';
    front_end.present(machine.display);
    EXPECT_EQ(terminal.written(), "\x1b[?2026h\x1b[?25ly\r\x1b[?25h\x1b[?2026l");
    front_end.finish(machine.display, 0);
}

// Runs in the death test's own process: the terminal is opened, taken and hung up there.
void wait_for_a_key_on_a_terminal_that_hangs_up() {
    std::signal(SIGHUP, SIG_IGN);  // as under nohup: the hang-up must end it all the same
    ::alarm(60);                   // a watchdog only: a front end that went on waiting fails, not hangs
    testing_support::PseudoTerminal terminal;
    TerminalFrontEnd front_end{terminal.terminal_fd(), terminal.terminal_fd(), ColourMode::true_colour};
    Machine machine{front_end};
    console::clear_screen(machine);
    front_end.present(machine.display);
    terminal.hang_up();
    front_end.wait_until(machine, console::forever_us, true);
}

TEST(TerminalFrontEndDeathTest, AHungUpTerminalEndsTheProgramAsSIGHUPDoes) {
    if (!testing_support::PseudoTerminal().opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    EXPECT_EXIT(wait_for_a_key_on_a_terminal_that_hangs_up(), ::testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
}  // namespace terminal
