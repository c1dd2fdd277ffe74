#include "terminal/terminal_front_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "console/console_writer.h"
#include "console/palette_fade.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/standard_output.h"
#include "testing/pseudo_terminal.h"
#include "testing/vt_model.h"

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

TEST_F(TerminalFrontEndOnATerminal, KeysTypedWhileTheSizeNoticeShowsAreDroppedButTheBreakKeyIsNot) {
    terminal.resize(80, 24);
    console::clear_screen(machine);
    front_end.present(machine.display);
    EXPECT_NE(terminal.written().find("1 row taller"), std::string::npos);
    // Enter, Down, B and a lone Esc, as typed to get past the notice, then the break key: the
    // wait ends on the break alone.
    terminal.send("\r\x1b[Bb\x1b\x03");
    front_end.wait_until(machine, console::forever_us, true);
    EXPECT_TRUE(machine.keyboard.break_pressed);
    EXPECT_TRUE(machine.keyboard.buffer.empty());
    // With the page back, keys count again, and nothing typed before arrives now.
    machine.keyboard.break_pressed = false;
    terminal.resize(80, 25);
    front_end.present(machine.display);
    terminal.send("x");
    front_end.wait_until(machine, console::forever_us, true);
    const std::vector<console::KeyStroke> expected = {{'x', 45}};
    EXPECT_EQ(std::vector(machine.keyboard.buffer.begin(), machine.keyboard.buffer.end()), expected);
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

// --- The terminal's answers as it is taken --------------------------------------------------

constexpr std::string_view take_bytes = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr std::string_view restore_bytes = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// A terminal that knows both: entry n is rgb:n000/0000/0000, mode 2026 is reset.
std::string full_answers() {
    std::string out;
    for (int index = 0; index < 16; ++index) {
        out += "\x1b]4;" + std::to_string(index) + ";rgb:" + "0123456789abcdef"[index] + "000/0000/0000\x1b\\";
    }
    return out + "\x1b[?2026;2$y\x1b[?62;22c";
}
constexpr std::string_view device_attributes_only = "\x1b[?1;2c";

std::array<std::optional<ReportedColour>, queried_palette_entries> fully_reported() {
    std::array<std::optional<ReportedColour>, queried_palette_entries> reported{};
    for (std::size_t index = 0; index < reported.size(); ++index) {
        reported[index] = ReportedColour{static_cast<std::uint16_t>(index * 0x1000), 0, 0};
    }
    return reported;
}

// The page drawn in the terminal's palette, after the query and the taking.
std::string palette_page_start() {
    return terminal_query() + std::string(take_bytes) + "\x1b[?2026h" +
           render_palette(nullptr, console::standard_palette);
}

// Colours set by SGR in true colour, foreground or background.
bool has_true_colour(std::string_view bytes) {
    return bytes.find("38;2;") != std::string_view::npos || bytes.find("48;2;") != std::string_view::npos;
}

// Every entry of the model's palette holds its text colour as the DAC shows it.
::testing::AssertionResult holds_palette(const testing_support::VtModel& model, const console::Palette& dac) {
    for (int index = 0; index < 16; ++index) {
        const Rgb rgb = text_colour_rgb(dac, ansi_of_text_colour(index));
        if (model.palette_entry(index) != static_cast<std::uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue)) {
            return ::testing::AssertionFailure() << "palette entry " << index;
        }
    }
    return ::testing::AssertionSuccess();
}

// The front end on a pseudo-terminal that answers as the test says, asking it as it is taken.
struct AskingFrontEnd : ::testing::Test {
    void SetUp() override {
        if (!terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    }
    testing_support::PseudoTerminal terminal;
};

TEST_F(AskingFrontEnd, AFadeStepSendsPaletteEntriesOnlyAndFinishGivesThemBack) {
    terminal.send(full_answers());
    TerminalFrontEnd front_end{terminal.terminal_fd(), terminal.terminal_fd(), ColourMode::true_colour,
                               PaletteChoice::detect};
    Machine machine{front_end};
    console::clear_screen(machine);
    front_end.present(machine.display);
    const std::string page = terminal.written();
    ASSERT_TRUE(page.starts_with(palette_page_start())) << page;
    // The blank page: each row erased in black, palette entry 0.
    EXPECT_NE(page.find("\x1b[r\x1b[40m\x1b[80X\n\x1b[80X"), std::string::npos) << page;
    EXPECT_FALSE(has_true_colour(page)) << page;
    testing_support::VtModel model;
    EXPECT_TRUE(model.feed(std::string_view(page).substr(terminal_query().size() + take_bytes.size())))
        << model.error();
    EXPECT_TRUE(holds_palette(model, machine.display.dac));
    EXPECT_EQ(model.seen(model.cell(80, 25).background), 0x000000U);

    const console::Palette saved = machine.display.dac;
    console::set_palette_level(machine, saved, 32);
    front_end.present(machine.display);
    const std::string step = terminal.written();
    EXPECT_EQ(step, "\x1b[?2026h" + render_palette(&saved, machine.display.dac) + "\x1b[?2026l");
    EXPECT_LE(step.size(), 400U);
    EXPECT_TRUE(model.feed(step)) << model.error();
    EXPECT_TRUE(holds_palette(model, machine.display.dac));

    front_end.finish(machine.display, 0);
    const std::string restore = "\x1b[?2026l" + palette_restore(fully_reported());
    EXPECT_EQ(terminal.written(), restore + std::string(restore_bytes));
    // Each entry as the terminal reported it: n000/0000/0000.
    EXPECT_TRUE(model.feed(restore)) << model.error();
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(model.palette_entry(index), static_cast<std::uint32_t>(index * 0x100000)) << index;
    }
}

TEST_F(AskingFrontEnd, TheAnswersAndTheChoiceDecideColoursSynchronizationAndRestore) {
    struct Case {
        const char* what;
        std::string answers;
        PaletteChoice choice;
        bool palette;
        bool synchronized;
    };
    const Case cases[] = {
        {"no answer but DA1", std::string(device_attributes_only), PaletteChoice::detect, false, false},
        {"both known, cells forced", full_answers(), PaletteChoice::cells, false, true},
        {"no answer, palette forced", std::string(device_attributes_only), PaletteChoice::terminal, true, false},
    };
    for (const Case& test : cases) {
        terminal.send(test.answers);
        TerminalFrontEnd front_end{terminal.terminal_fd(), terminal.terminal_fd(), ColourMode::true_colour,
                                   test.choice};
        Machine machine{front_end};
        console::clear_screen(machine);
        front_end.present(machine.display);
        const std::string page = terminal.written();
        ASSERT_TRUE(page.starts_with(terminal_query() + std::string(take_bytes))) << test.what;
        const std::string frame = page.substr(terminal_query().size() + take_bytes.size());
        EXPECT_EQ(frame.starts_with("\x1b[?2026h"), test.synchronized) << test.what;
        EXPECT_EQ(frame.find("\x1b]4;") != std::string::npos, test.palette) << test.what;
        EXPECT_EQ(!has_true_colour(frame), test.palette) << test.what;

        front_end.finish(machine.display, 0);
        std::string restore = test.synchronized ? "\x1b[?2026l" : "";
        // Forced on a terminal that reported nothing, every entry goes back to its default.
        if (test.palette) restore += palette_restore({});
        EXPECT_EQ(terminal.written(), restore + std::string(restore_bytes)) << test.what;
    }
}

TEST_F(AskingFrontEnd, KeysTypedWhileTheTerminalAnswersAreKeptAndTheAnswersAreNoKeys) {
    terminal.send("x" + full_answers() + "q");
    TerminalFrontEnd front_end{terminal.terminal_fd(), terminal.terminal_fd(), ColourMode::true_colour,
                               PaletteChoice::detect};
    Machine machine{front_end};
    console::clear_screen(machine);
    front_end.present(machine.display);
    front_end.wait_until(machine, 0, false);
    ASSERT_EQ(machine.keyboard.buffer.size(), 2U);
    EXPECT_EQ(machine.keyboard.buffer[0], (console::KeyStroke{'x', 45}));
    EXPECT_EQ(machine.keyboard.buffer[1], (console::KeyStroke{'q', 16}));
    front_end.finish(machine.display, 0);
}

// In the death tests' own processes, on the pseudo-terminal the test process opened and reads.
void draw_in_the_terminal_palette(int terminal_fd, void (*then)(TerminalFrontEnd&, Machine&)) {
    TerminalFrontEnd front_end{terminal_fd, terminal_fd, ColourMode::true_colour, PaletteChoice::detect};
    Machine machine{front_end};
    console::clear_screen(machine);
    front_end.present(machine.display);
    then(front_end, machine);
}

TEST(AskingFrontEndDeathTest, AnEndingSignalGivesThePaletteBack) {
    testing_support::PseudoTerminal terminal;
    if (!terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    terminal.send(full_answers());
    EXPECT_EXIT(
        draw_in_the_terminal_palette(terminal.terminal_fd(), [](TerminalFrontEnd&, Machine&) { ::raise(SIGTERM); }),
        ::testing::KilledBySignal(SIGTERM), "");
    const std::string out = terminal.written();
    EXPECT_TRUE(out.starts_with(palette_page_start()));
    EXPECT_TRUE(out.ends_with("\x1b[?2026l" + palette_restore(fully_reported()) + std::string(restore_bytes))) << out;
}

// A process alone in a process group whose parent is in another session (an orphaned process
// group) is not stopped by SIGTSTP: the stop handler gives the terminal back, its stop does
// nothing, and it carries on as if continued at once.
TEST(AskingFrontEndDeathTest, AStopGivesThePaletteBackAndTheContinueSetsItAgain) {
    testing_support::PseudoTerminal terminal;
    if (!terminal.opened()) GTEST_SKIP() << "no pseudo-terminal to be had";
    terminal.send(full_answers());
    const auto stop_and_continue = [](TerminalFrontEnd& front_end, Machine& machine) {
        ::raise(SIGTSTP);
        front_end.present(machine.display);
        ::_exit(0);
    };
    EXPECT_EXIT(
        {
            if (::setsid() < 0) ::_exit(2);
            draw_in_the_terminal_palette(terminal.terminal_fd(), stop_and_continue);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string out = terminal.written();
    ASSERT_TRUE(out.starts_with(palette_page_start())) << out;
    const std::string stop = "\x1b[?2026l" + palette_restore(fully_reported()) + std::string(restore_bytes);
    const std::string again =
        std::string(take_bytes) + "\x1b[?2026h" + render_palette(nullptr, console::standard_palette);
    const std::size_t stopped = out.find(stop);
    ASSERT_NE(stopped, std::string::npos) << out;
    EXPECT_EQ(out.substr(stopped + stop.size(), again.size()), again) << out;
}

}  // namespace
}  // namespace terminal
