#include "headless/headless_front_end.h"

#include <algorithm>

namespace headless {

void HeadlessFrontEnd::type(KeyStroke key, std::uint64_t at_us) { script_.push_back({at_us, false, key}); }

void HeadlessFrontEnd::press_break(std::uint64_t at_us) { script_.push_back({at_us, true, {}}); }

std::string HeadlessFrontEnd::console_characters() const {
    std::string text;
    for (const ConsoleByte& written : console_text_) text.push_back(static_cast<char>(written.byte));
    return text;
}

void HeadlessFrontEnd::present(const console::Display& display) {
    if (!frames_.empty()) {
        const Frame& last = frames_.back();
        if (last.page_writes == page_writes_ && last.display == display) return;
    }
    const Frame frame{now_us_, display, page_writes_};
    if (recording_.on_frame) recording_.on_frame(frame);
    if (frames_.size() >= std::max<std::size_t>(recording_.most_frames, 1)) frames_.erase(frames_.begin());
    frames_.push_back(frame);
}

void HeadlessFrontEnd::console_written(std::span<const ConsoleByte> text) {
    if (recording_.console_text) console_text_.insert(console_text_.end(), text.begin(), text.end());
    if (stop_line_begun_) stop_line_.insert(stop_line_.end(), text.begin(), text.end());
}

void HeadlessFrontEnd::page_written(bool whole_page) {
    ++page_writes_;
    page_drawn_ = page_drawn_ || whole_page;
}

void HeadlessFrontEnd::stop_line_begins() {
    stop_line_begun_ = true;
    stop_line_.clear();
}

bool HeadlessFrontEnd::front_is_due(const Machine& machine) const {
    if (script_.empty() || script_.front().at_us > now_us_) return false;
    // A typist waits for room in the buffer rather than lose keys, so a long script of keys
    // typed ahead plays as if each were pressed when the program was ready for it.
    return script_.front().is_break || machine.keyboard.buffer.size() < console::keyboard_buffer_capacity;
}

void HeadlessFrontEnd::deliver_due(Machine& machine) {
    while (front_is_due(machine)) {
        const Event event = script_.front();
        script_.pop_front();
        if (event.is_break) {
            console::press_break(machine);
        } else {
            console::push_key(machine, event.key);
        }
    }
}

std::uint64_t HeadlessFrontEnd::run_end_us() const {
    if (!key_wanted_since_us_ || !recording_.key_wanted_end_us) return recording_.end_us;
    const std::uint64_t wanted_end =
        *key_wanted_since_us_ + std::min(*recording_.key_wanted_end_us, console::forever_us - *key_wanted_since_us_);
    return std::min(recording_.end_us, wanted_end);
}

void HeadlessFrontEnd::wait_until(Machine& machine, std::uint64_t deadline_us, bool until_key) {
    const auto key_arrived = [&] {
        return machine.keyboard.break_pressed || (until_key && !machine.keyboard.buffer.empty());
    };
    for (;;) {
        deliver_due(machine);
        if (key_arrived()) return;
        if (until_key && script_.empty() && !key_wanted_since_us_) key_wanted_since_us_ = now_us_;
        // Past here the next event is either later than now or held back by a full buffer,
        // which only the program can empty: nothing more happens in this wait.
        if (script_.empty() || script_.front().at_us <= now_us_ || script_.front().at_us > deadline_us ||
            script_.front().at_us >= run_end_us()) {
            break;
        }
        now_us_ = script_.front().at_us;
    }
    if (const std::uint64_t end = run_end_us(); end != console::forever_us && deadline_us >= end) {
        now_us_ = std::max(now_us_, end);
        throw ScriptEnded{};
    }
    if (deadline_us == console::forever_us) throw ScriptEnded{};
    if (deadline_us > now_us_) now_us_ = deadline_us;
}

TimeOfDay HeadlessFrontEnd::time_of_day() {
    const std::uint64_t hundredths_of_day = 24ULL * 60 * 60 * 100;
    std::uint64_t hundredths =
        (((start_of_day_.hours * 60ULL + start_of_day_.minutes) * 60 + start_of_day_.seconds) * 100 +
         start_of_day_.hundredths + now_us_ / 10'000) %
        hundredths_of_day;
    TimeOfDay time;
    time.hundredths = static_cast<std::uint8_t>(hundredths % 100);
    hundredths /= 100;
    time.seconds = static_cast<std::uint8_t>(hundredths % 60);
    hundredths /= 60;
    time.minutes = static_cast<std::uint8_t>(hundredths % 60);
    time.hours = static_cast<std::uint8_t>(hundredths / 60);
    return time;
}

void HeadlessFrontEnd::finish(const console::Display& display, int status) {
    present(display);
    finished_ = true;
    exit_status_ = status;
}

}  // namespace headless
