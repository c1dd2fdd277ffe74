#pragma once

// record's line of progress on a terminal: the seconds recorded, the frames and the size of the
// output so far, written over itself, no more often than the eye can follow.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

#include "tools/record.h"

namespace tools {

// "recorded 12.3 s, 150 frames, 45.6 KB"
std::string record_progress_text(const RecordProgress& progress);

class RecordProgressLine {
public:
    // Nothing is written unless `shown`.
    RecordProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}

    // `now`: at once, however short the time since the last.
    void show(const RecordProgress& progress, bool now = false);
    // Ends the line, where one was written.
    void end();
    // Takes the line away, where one was written, for what comes after it to start the line.
    // Only ever shown on a terminal, it is cleared as a terminal clears a line (ESC [ K).
    void erase();

private:
    std::ostream& err_;
    bool shown_;
    std::size_t written_length_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace tools
