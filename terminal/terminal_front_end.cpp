#include "terminal/terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "console/blink_timing.h"
#include "console/program_end.h"
#include "posix/clocks.h"
#include "posix/transfer.h"
#include "transcript/console_text_stream.h"

namespace terminal {

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd()
    : TerminalFrontEnd(STDIN_FILENO, STDOUT_FILENO, choose_colour_mode(environment("COLORTERM"), environment("TERM")),
                       palette_choice(environment("TEXTDECK_PALETTE"))) {
    // GNU screen (which names its session in STY) erases in the default colours unless told.
    terminal_.background_colour_erase = environment("STY").empty();
}

TerminalFrontEnd::TerminalFrontEnd(int input_fd, int output_fd, ColourMode mode, std::optional<PaletteChoice> palette)
    : input_fd_(input_fd), mode_(mode), palette_choice_(palette), drawn_mode_(mode), session_(input_fd, output_fd) {}

TerminalFrontEnd::~TerminalFrontEnd() { session_.release(); }

bool TerminalFrontEnd::text_goes_to_page() const { return session_.taken() || (page_drawn_ && !no_terminal_reported_); }

void TerminalFrontEnd::console_written(std::span<const ConsoleByte> text) {
    // Never streamed once a full screen is drawn, shown yet or not.
    transcript_.written(text, text_goes_to_page());
}

void TerminalFrontEnd::stream(const Display& display) {
    session_.write_all(transcript_.take_stream(display.bright_background) + transcript_.take_standard_output());
}

void TerminalFrontEnd::take(const Display& display) {
    // Console text from before the full-screen draw, not yet shown, still goes out as a stream.
    session_.write_all(transcript_.take_stream(display.bright_background));
    const bool ask = palette_choice_.has_value();
    if (!session_.take(ask)) {
        stream(display);
        no_terminal_reported_ = true;
        posix::write_all(STDERR_FILENO,
                         "textdeck: the full screen needs a terminal, but standard input and output are not both "
                         "one.\n");
        throw console::ProgramEnd{no_terminal_status};
    }
    const TerminalAnswers& answers = session_.answers();
    render_options_.synchronized_output = !ask || answers.synchronized_output;
    const bool terminal_palette = ask && use_terminal_palette(*palette_choice_, answers);
    drawn_mode_ = terminal_palette ? ColourMode::terminal_palette : mode_;
    // Given back first: the end of a frame that a crash cut short, the palette entries.
    std::string restore = render_options_.synchronized_output ? "\x1b[?2026l" : "";
    if (terminal_palette) restore += palette_restore(answers.palette);
    session_.also_restore(restore);
    // Keys typed while the terminal was answering.
    const auto* typed = reinterpret_cast<const std::uint8_t*>(answers.other_input.data());
    input_.add(std::span<const std::uint8_t>(typed, answers.other_input.size()), now_us());
    shown_.reset();
    notice_for_.reset();
}

void TerminalFrontEnd::present(const Display& display) {
    if (!session_.taken()) {
        if (!page_drawn_ || no_terminal_reported_) {
            stream(display);
            return;
        }
        take(display);
    }
    handle_events(display);
    draw(display);
}

void TerminalFrontEnd::handle_events(const Display& display) {
    const TerminalSession::Events events = session_.events();
    if (events.continued) session_.take_again();
    if (events.continued || events.resized) {
        shown_.reset();
        notice_for_.reset();
        draw(display);
    }
}

void TerminalFrontEnd::draw(const Display& display) {
    const TerminalSize size = session_.size();
    // A terminal that does not tell its size is taken to be big enough.
    const bool too_small = size.columns != 0 && size.rows != 0 &&
                           (size.columns < console::screen_columns || size.rows < console::screen_rows);
    if (too_small) {
        if (!notice_for_ || notice_for_->columns != size.columns || notice_for_->rows != size.rows) {
            session_.write_all(render_size_notice(size.columns, size.rows, render_options_) + transcript_.take_bells());
            notice_for_ = size;
        }
        shown_.reset();
        return;
    }
    notice_for_.reset();
    const DisplayState current = display_state(display, console::blink_visible_at(now_us()));
    // Whatever made shown_ unknown made the terminal's state unknown too.
    if (!shown_) terminal_.known = false;
    std::string bytes = render_frame(terminal_, current, drawn_mode_, render_options_);
    bytes += transcript_.take_bells();
    session_.write_all(bytes);
    shown_ = current;
}

bool TerminalFrontEnd::blinking_shown() const { return shown_ && has_blinking_cells(*shown_); }

void TerminalFrontEnd::read_input(std::uint64_t now) {
    std::uint8_t buffer[256];
    const ssize_t count = ::read(input_fd_, buffer, sizeof buffer);
    if (count > 0) {
        input_.add(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(count)), now);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        end_of_input();
    }
}

void TerminalFrontEnd::end_of_input() {
    if (session_.taken()) session_.end_as_hung_up();
    throw console::ProgramEnd{hang_up_status};
}

void TerminalFrontEnd::wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) {
    const auto key_arrived = [&] {
        return machine.keyboard.break_pressed || (until_key && !machine.keyboard.buffer.empty());
    };
    bool last_look = false;
    for (;;) {
        if (session_.taken()) handle_events(machine.display);
        std::uint64_t now = now_us();
        // Keys typed while the notice hides the page would act on what nobody sees.
        input_.deliver(machine, now, notice_for_ ? TerminalInput::Keys::dropped : TerminalInput::Keys::delivered);
        if (key_arrived() || last_look) return;
        if (session_.taken() && blinking_shown() && shown_->blink_visible != console::blink_visible_at(now)) {
            draw(machine.display);
        }

        // Sleep until the deadline, the blink's next turn or a waiting Esc's moment, whichever
        // comes first; past the deadline, one more look at what has arrived.
        std::uint64_t wake_us = std::min(deadline_us, input_.prefix_deadline_us());
        if (session_.taken() && blinking_shown()) wake_us = std::min(wake_us, console::next_blink_change_us(now));
        if (deadline_us != console::forever_us && now >= deadline_us) last_look = true;
        timespec timeout{};
        const bool forever = wake_us == console::forever_us;
        if (!forever && wake_us > now) {
            const std::uint64_t wait_us = wake_us - now;
            timeout.tv_sec = static_cast<std::time_t>(wait_us / 1'000'000);
            timeout.tv_nsec = static_cast<long>(wait_us % 1'000'000 * 1000);
        }

        pollfd watched[2] = {{input_fd_, POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
        const int ready = ::ppoll(watched, 2, forever ? nullptr : &timeout, nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;  // poll itself failing leaves nothing to wait on
        }
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_input(now_us());
        if ((watched[0].revents & POLLNVAL) != 0) end_of_input();
    }
}

std::uint64_t TerminalFrontEnd::now_us() { return posix::monotonic_us(); }

TimeOfDay TerminalFrontEnd::time_of_day() {
    const posix::LocalTime now = posix::local_time_of_day();
    return {now.hours, now.minutes, now.seconds, now.hundredths};
}

void TerminalFrontEnd::finish(const Display& display, int) {
    const bool stop_line_on_page = text_goes_to_page();
    if (session_.taken()) {
        if (const std::string bells = transcript_.take_bells(); !bells.empty()) session_.write_all(bells);
        session_.release();
    }
    session_.write_all(transcript_.take_ending(display.bright_background, stop_line_on_page));
}

}  // namespace terminal
