/*
 * Words the state of a recording and keeps it on one terminal line, rewritten in place;
 * written_length_ above zero means that such a line is open.
 */
#include "tools/record_progress.h"

#include <cstdio>

namespace tools {

std::string record_progress_text(const RecordProgress& progress) {
    char text[96];
    const double kib = static_cast<double>(progress.bytes) / 1024;
    // From 1024 KB on the size is given in MB, so 1,572,864 bytes read "1.5 MB".
    std::snprintf(text, sizeof text, "recorded %.1f s, %llu %s, %.1f %s",
                  static_cast<double>(progress.recorded_us) / 1e6, static_cast<unsigned long long>(progress.pictures),
                  progress.pictures == 1 ? "frame" : "frames", kib < 1024 ? kib : kib / 1024, kib < 1024 ? "KB" : "MB");
    return text;
}

void RecordProgressLine::show(const RecordProgress& progress, bool now) {
    if (!shown_) return;
    const auto time = std::chrono::steady_clock::now();
    // The first text, and one asked for with now, skip the limit of ten a second.
    if (!now && written_length_ > 0 && time - last_ < std::chrono::milliseconds(100)) return;
    last_ = time;
    std::string text = record_progress_text(progress);
    const std::size_t length = text.size();
    // Blanks cover the rest of a longer text before.
    if (length < written_length_) text.append(written_length_ - length, ' ');
    err_ << '\r' << text << std::flush;
    written_length_ = length;
}

void RecordProgressLine::end() {
    if (written_length_ > 0) err_ << '\n' << std::flush;
    written_length_ = 0;
}

void RecordProgressLine::erase() {
    // To the end of the line: the terminal may have echoed ^C after it.
    if (written_length_ > 0) err_ << "\r\x1b[K" << std::flush;
    written_length_ = 0;
}

}  // namespace tools
