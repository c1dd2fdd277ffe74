#include "terminal/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "posix/transfer.h"

namespace terminal {

namespace {

constexpr char esc = '\x1b';
constexpr char bel = '\x07';
constexpr std::size_t not_ended = std::string_view::npos;
// Far more than 18 answers take: a terminal that sends more is not answering.
constexpr std::size_t most_answer_bytes = 4096;

struct StringEnd {
    std::size_t body_end = not_ended;  // where the string's text ends
    std::size_t next = not_ended;      // past its terminator
};

// An OSC string runs from `from` to ST or BEL; any other ESC cuts it short there.
StringEnd string_end(std::string_view bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] == bel) return {i, i + 1};
        if (bytes[i] != esc) continue;
        if (i + 1 == bytes.size()) break;
        return {i, bytes[i + 1] == '\\' ? i + 2 : i};
    }
    return {};
}

struct ControlSequence {
    std::string_view parameters;
    std::string_view intermediates;
    char final = 0;
    std::size_t next = not_ended;  // past the final; not_ended while unfinished
    bool malformed = false;        // a byte that belongs to no control sequence: ends before it
};

ControlSequence control_sequence(std::string_view bytes, std::size_t from) {
    ControlSequence sequence;
    std::size_t i = from;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    sequence.parameters = bytes.substr(from, i - from);
    const std::size_t intermediates_start = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    sequence.intermediates = bytes.substr(intermediates_start, i - intermediates_start);
    if (i == bytes.size()) return sequence;
    if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) {
        sequence.final = bytes[i];
        sequence.next = i + 1;
    } else {
        sequence.malformed = true;
        sequence.next = i;
    }
    return sequence;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to four hex digits, the X11 way: a fraction of the largest value of that many digits,
// rounded to nearest.
std::optional<std::uint16_t> colour_component(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = hex_digit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    const std::uint32_t largest = (1U << (4 * digits.size())) - 1;
    return static_cast<std::uint16_t>((value * 0xFFFFU + largest / 2) / largest);
}

// "rgb:R/G/B".
std::optional<ReportedColour> x_colour_value(std::string_view text) {
    constexpr std::string_view prefix = "rgb:";
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    std::array<std::uint16_t, 3> components{};
    for (std::size_t index = 0; index < components.size(); ++index) {
        const std::size_t slash = index + 1 < components.size() ? text.find('/') : text.size();
        if (slash == std::string_view::npos) return std::nullopt;
        const auto component = colour_component(text.substr(0, slash));
        if (!component) return std::nullopt;
        components[index] = *component;
        text.remove_prefix(std::min(text.size(), slash + 1));
    }
    return ReportedColour{components[0], components[1], components[2]};
}

// "4;n;rgb:R/G/B" for an entry we asked about; anything else is no palette answer of ours
// (tmux 3.3 leaves the index out, which makes its answer useless).
void take_palette_answer(std::string_view body, TerminalAnswers& answers) {
    if (!body.starts_with("4;")) return;
    body.remove_prefix(2);
    const std::size_t separator = body.find(';');
    if (separator == std::string_view::npos || separator == 0 || separator > 2) return;
    std::size_t index = 0;
    for (const char c : body.substr(0, separator)) {
        if (c < '0' || c > '9') return;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    if (index >= queried_palette_entries) return;
    if (const auto colour = x_colour_value(body.substr(separator + 1))) answers.palette[index] = colour;
}

// A report (its parameters begin with '?'): the device attributes, a mode's state or another.
void take_report(const ControlSequence& sequence, TerminalAnswers& answers) {
    if (sequence.final == 'c' && sequence.intermediates.empty()) answers.complete = true;
    constexpr std::string_view synchronized_output_mode = "?2026;";
    if (sequence.final == 'y' && sequence.intermediates == "$" &&
        sequence.parameters.starts_with(synchronized_output_mode)) {
        const std::string_view state = sequence.parameters.substr(synchronized_output_mode.size());
        answers.synchronized_output = state == "1" || state == "2";
    }
}

}  // namespace

bool TerminalAnswers::palette_reported() const {
    return std::ranges::all_of(palette, [](const auto& entry) { return entry.has_value(); });
}

std::string terminal_query() {
    std::string query;
    for (std::size_t index = 0; index < queried_palette_entries; ++index) {
        query += "\x1b]4;" + std::to_string(index) + ";?\x1b\\";
    }
    query += "\x1b[?2026$p\x1b[c";
    return query;
}

TerminalAnswers parse_answers(std::string_view bytes) {
    TerminalAnswers answers;
    std::size_t i = 0;
    while (i < bytes.size() && !answers.complete) {
        if (bytes[i] != esc || i + 1 == bytes.size()) {
            answers.other_input.push_back(bytes[i++]);
            continue;
        }
        const char introducer = bytes[i + 1];
        if (introducer == ']') {
            const StringEnd end = string_end(bytes, i + 2);
            if (end.next == not_ended) return answers;  // cut short: dropped
            take_palette_answer(bytes.substr(i + 2, end.body_end - i - 2), answers);
            i = end.next;
        } else if (introducer == '[') {
            const ControlSequence sequence = control_sequence(bytes, i + 2);
            const bool report = sequence.parameters.starts_with('?');
            if (sequence.next == not_ended) {
                if (!report) answers.other_input.append(bytes.substr(i));
                return answers;
            }
            if (!report) {
                answers.other_input.append(bytes.substr(i, sequence.next - i));
            } else if (!sequence.malformed) {
                take_report(sequence, answers);
            }
            i = sequence.next;
        } else {
            answers.other_input.push_back(bytes[i++]);
        }
    }
    answers.other_input.append(bytes.substr(i));
    return answers;
}

TerminalAnswers ask_terminal(int input_fd, int output_fd) {
    posix::write_all(output_fd, terminal_query());
    const auto now_ms = [] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    const std::int64_t deadline_ms = now_ms() + answer_wait_ms;
    std::string received;
    for (;;) {
        TerminalAnswers answers = parse_answers(received);
        const std::int64_t left_ms = deadline_ms - now_ms();
        if (answers.complete || received.size() > most_answer_bytes || left_ms <= 0) return answers;
        pollfd watched{input_fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left_ms));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return answers;
        char buffer[512];
        const ssize_t count = ::read(input_fd, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // An input that ended is the front end's to find when it reads.
        if (count <= 0) return answers;
        received.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace terminal
