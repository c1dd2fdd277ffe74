#pragma once

// The machine in a window of its own, on SDL2: the display's VGA picture (vga_picture.h),
// placed as picture_scaling.h says, the keys as key_mapping.h maps them, the time from the
// real clocks.
//
// Like the terminal front end, the window waits for the program's first full screen: until then
// console text goes to standard output as a stream, as on the terminal (console_text_stream.h), so
// that an error before any screen reads like a shell message and no window flashes up. The first
// present after that shows the window; a wait for a key with no deadline shows it too, as no key
// can come without it. From then on console text belongs to the page (its bells still ring where
// standard output is a terminal). Standard output goes out at each present: the window holds
// nothing of the terminal's.
//
// The picture is drawn again only when the display or its blink and cursor phases change
// (raster/picture_clock.h), and waits sleep in SDL's event wait until the deadline or the next such
// change. Alt-Enter switches full screen on and off; Ctrl-C and Ctrl-Break are the break key.
// Closing the window ends the program as SIGTERM does on the terminal, with its status; so does
// the window taken away from outside (lost_display.h), though with nothing more written.
//
// finish closes the window, then writes the line of an error stop again (when it was written
// to the page), then what is left of standard output.

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "console/machine.h"
#include "transcript/console_transcript.h"
#include "window/picture_scaling.h"
#include "window/vga_picture.h"

union SDL_Event;

namespace window {

using console::ConsoleByte;
using console::Display;
using console::Machine;
using console::TimeOfDay;

inline constexpr int window_closed_status = 128 + SIGTERM;

class WindowFrontEnd : public console::FrontEnd {
public:
    // None, with SDL's reason in `problem`, when no window can be opened (there is no display,
    // for one). The window is made at once with this title, hidden until it is first shown.
    static std::unique_ptr<WindowFrontEnd> open(Picture picture, Scaling scaling, const std::string& title,
                                                std::string& problem);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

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
    struct Video;
    struct Drawn {
        Display display;
        std::uint64_t phase = 0;
    };

    WindowFrontEnd(std::unique_ptr<Video> video, Picture picture, Scaling scaling);

    bool text_goes_to_page() const { return shown_ || page_drawn_; }
    void stream(const Display& display);
    void show_window(const Display& display);
    // Draws the picture when it is not the one drawn last.
    void draw(const Display& display);
    // Puts the picture drawn last into the window again, placed for the window's size.
    void redraw();
    void handle(const SDL_Event& event, Machine& machine);
    void toggle_full_screen();
    // Full screen where no window manager makes the window cover the screen: the window itself
    // borderless over the whole display, and back to where it was.
    void cover_screen_by_hand(bool cover);

    std::unique_ptr<Video> video_;
    Picture picture_;
    Scaling scaling_;
    bool bells_ring_;  // standard output is a terminal
    bool shown_ = false;
    std::optional<Drawn> drawn_;
    // The window's place before it covered the screen by hand; none while it does not.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Place> uncovered_;
    // A key event gave its keystroke, so the text event of the same press is dropped.
    bool drop_text_ = false;

    transcript::ConsoleTranscript transcript_;  // console text and standard output not yet written, the stop line
    bool page_drawn_ = false;                   // the program has drawn a full screen: time to show the window
};

}  // namespace window
