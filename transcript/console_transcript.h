#pragma once

// What a front end that draws the page keeps of the program's console text and standard output:
// the console text written before the first full-screen draw, which goes out as a stream of
// ordinary text; the bells rung while the page is up; the line of an error stop, written again
// on the normal screen once the page is gone; and standard output, held until it can be shown.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"

namespace transcript {

class ConsoleTranscript {
public:
    // on_page: the text went onto the page, so it is not streamed; only its bells ring.
    void written(std::span<const console::ConsoleByte> text, bool on_page);
    void stop_line_begins();
    void standard_output(std::string_view bytes) { standard_output_ += bytes; }

    // Each takes what it gives: the console text not yet streamed, as the stream shows it; the
    // bells rung on the page; standard output.
    std::string take_stream(bool bright_background);
    std::string take_bells();
    std::string take_standard_output();

    // All that is left at the end: the stream's rest, the stop line again when it was written on
    // the page (on a stream it went out with the rest), a line end for a stop line without one,
    // then standard output.
    std::string take_ending(bool bright_background, bool stop_line_on_page);

private:
    std::vector<console::ConsoleByte> stream_;
    std::string bells_;
    std::string standard_output_;
    bool stop_line_begun_ = false;
    std::vector<console::ConsoleByte> stop_line_;
};

}  // namespace transcript
