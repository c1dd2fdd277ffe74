#pragma once

// The machine on the real terminal.
//
// Until the program first fills or copies the whole page, console text goes out as a stream of
// ordinary coloured text (and standard output as it is), so that an error before any screen reads
// like a shell message. The first present after that takes the terminal and draws the 80x25
// page at the top-left of the alternate screen; from then on each present sends what changed,
// and standard output is held until the terminal is given back. Console text written after the
// full-screen draw belongs to the page and is never streamed, not even before the terminal is
// taken (its bells still ring). Without a terminal on standard input and output, the first
// present after the full-screen draw ends the program with no_terminal_status after saying so on
// standard error; nothing of the page reaches the stream.
//
// As it takes the terminal, the front end asks it (terminal_query.h) whether it knows
// synchronized output, used only where it does, and for its palette: where the terminal reports
// its 16 entries (and so can be given them back), or TEXTDECK_PALETTE says "terminal", the page
// is drawn in the terminal's palette (terminal_palette.h), so that a fade sends palette entries
// and repaints no cell; elsewhere, or with TEXTDECK_PALETTE "cells", in the colours TERM and
// COLORTERM promise.
//
// finish gives the terminal back, then writes the line of an error stop again on the normal
// screen (when it was written to the page), then standard output.
//
// While the terminal is too small for the page, a notice (render_size_notice) shows instead, and
// keys typed meanwhile are dropped, since they would act on a page nobody sees; the break key
// still ends the program.
//
// When the input ends (end of file, or a read error such as a hung-up terminal's), no key can
// ever come, so the program ends instead of waiting: with the terminal taken, as a hang-up ends
// it (TerminalSession::end_as_hung_up); before, with a ProgramEnd of hang_up_status.

#include <csignal>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "console/machine.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_palette.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_session.h"
#include "transcript/console_transcript.h"

namespace terminal {

using console::ConsoleByte;
using console::Display;
using console::Machine;
using console::TimeOfDay;

inline constexpr int no_terminal_status = 1;
// What a shell reports for an end by SIGHUP.
inline constexpr int hang_up_status = 128 + SIGHUP;

class TerminalFrontEnd : public console::FrontEnd {
public:
    // On standard input and output, in the colours TERM and COLORTERM promise, with the palette
    // TEXTDECK_PALETTE chooses.
    TerminalFrontEnd();
    // With a palette choice, the terminal is asked as it is taken; without one nothing is asked
    // and every frame is synchronized, for tests of what does not depend on the answers.
    TerminalFrontEnd(int input_fd, int output_fd, ColourMode mode, std::optional<PaletteChoice> palette = std::nullopt);
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    void present(const Display& display) override;
    void wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) override;
    std::uint64_t now_us() override;
    TimeOfDay time_of_day() override;
    void console_written(std::span<const ConsoleByte> text) override;
    void standard_output_written(std::string_view bytes) override { transcript_.standard_output(bytes); }
    void page_written(bool whole_page) override { page_drawn_ = page_drawn_ || whole_page; }
    void stop_line_begins() override { transcript_.stop_line_begins(); }
    void finish(const Display& display, int status) override;

private:
    // Console text now is part of the page, not of the stream.
    bool text_goes_to_page() const;
    void stream(const Display& display);
    void take(const Display& display);
    // Redraws after a resize or a stop and continue.
    void handle_events(const Display& display);
    void draw(const Display& display);
    void read_input(std::uint64_t now);
    [[noreturn]] void end_of_input();
    bool blinking_shown() const;

    int input_fd_;
    ColourMode mode_;
    std::optional<PaletteChoice> palette_choice_;
    // As the terminal's answers decide when it is taken.
    ColourMode drawn_mode_;
    RenderOptions render_options_;
    TerminalSession session_;
    TerminalInput input_;
    bool no_terminal_reported_ = false;
    std::optional<DisplayState> shown_;         // what the terminal shows; none: unknown
    TerminalState terminal_;                    // the renderer's knowledge of the terminal
    std::optional<TerminalSize> notice_for_;    // the size notice is up, for this size
    transcript::ConsoleTranscript transcript_;  // console text and standard output not yet shown, the stop line
    bool page_drawn_ = false;                   // the program has drawn a full screen: time to take the terminal
};

}  // namespace terminal
