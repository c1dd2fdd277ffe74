/*
 * Sorts console text by where it was shown: text off the page waits in the stream, and text on the
 * page leaves only its bells. Once a stop line has begun, whatever is written is kept a second
 * time, so that the ending can repeat it after the page is gone.
 */
#include "transcript/console_transcript.h"

#include <utility>

#include "transcript/console_text_stream.h"

namespace transcript {

void ConsoleTranscript::written(std::span<const console::ConsoleByte> text, bool on_page) {
    if (on_page) {
        for (const console::ConsoleByte& written : text) {
            if (written.byte == 7) bells_.push_back('\a');
        }
    } else {
        stream_.insert(stream_.end(), text.begin(), text.end());
    }
    if (stop_line_begun_) stop_line_.insert(stop_line_.end(), text.begin(), text.end());
}

void ConsoleTranscript::stop_line_begins() {
    stop_line_begun_ = true;
    stop_line_.clear();
}

std::string ConsoleTranscript::take_stream(bool bright_background) {
    std::string out = format_console_text(stream_, bright_background);
    stream_.clear();
    return out;
}

std::string ConsoleTranscript::take_bells() { return std::exchange(bells_, {}); }

std::string ConsoleTranscript::take_standard_output() { return std::exchange(standard_output_, {}); }

std::string ConsoleTranscript::take_ending(bool bright_background, bool stop_line_on_page) {
    // Only a final LF counts as an end. An empty stop line needs none, so an ordinary ending gains
    // no blank line.
    const bool unended = !stop_line_.empty() && stop_line_.back().byte != 10;
    std::string out = take_stream(bright_background);
    if (stop_line_on_page) out += format_console_text(stop_line_, bright_background);
    if (unended) out += "\r\n";
    // Standard output comes last, starting on a line of its own after a stop line.
    return out + take_standard_output();
}

}  // namespace transcript
