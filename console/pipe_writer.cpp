#include "console/pipe_writer.h"

#include <optional>

#include "console/console_writer.h"
#include "console/random.h"

namespace console {

namespace {

using Letter = std::optional<char>;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

Letter letter_at(std::string_view text, std::size_t index) {
    if (index >= text.size()) return std::nullopt;
    return upper(text[index]);
}

bool in(Letter letter, char low, char high) { return letter && *letter >= low && *letter <= high; }

PipeCode code_of(PipeCodeKind kind, int colour = 0) {
    return {.kind = kind, .colour = static_cast<std::uint8_t>(colour)};
}

PipeCode written_back(Letter first, Letter second) {
    PipeCode code;
    code.written[code.written_size++] = '|';
    if (first) code.written[code.written_size++] = *first;
    if (second) code.written[code.written_size++] = *second;
    return code;
}

void apply_code(Machine& machine, const PipeCode& code) {
    switch (code.kind) {
    case PipeCodeKind::foreground:
        return set_foreground(machine, code.colour);
    case PipeCodeKind::background:
        return set_background(machine, code.colour);
    case PipeCodeKind::random_foreground:
        return set_foreground(machine, static_cast<std::uint8_t>(random_below(machine, 15)));
    case PipeCodeKind::random_background:
        return set_background(machine, static_cast<std::uint8_t>(random_below(machine, 15)));
    case PipeCodeKind::random_attribute:
        machine.runtime.text_attribute = static_cast<std::uint8_t>(random_below(machine, 255));
        return;
    case PipeCodeKind::line_end:
        return write_line(machine);
    case PipeCodeKind::dropped:
        return;
    case PipeCodeKind::written_back:
        return console_write(machine, code.written_text());
    }
}

}  // namespace

PipeCode read_pipe_code(std::string_view text) {
    const Letter first = letter_at(text, 1);
    const Letter second = letter_at(text, 2);
    const auto digit = [&] { return *second - '0'; };
    switch (first.value_or('\0')) {
    case '0':
        if (in(second, '1', '9')) return code_of(PipeCodeKind::foreground, digit());
        break;
    case '1':
        if (in(second, '0', '5')) return code_of(PipeCodeKind::foreground, 10 + digit());
        break;
    case 'B':
        if (in(second, '0', '9')) return code_of(PipeCodeKind::background, digit());
        if (in(second, 'A', 'F')) return code_of(PipeCodeKind::background, 10 + *second - 'A');
        break;
    case 'N':
        if (second == 'L') return code_of(PipeCodeKind::line_end);
        break;
    case 'R':
        if (second == 'B') return code_of(PipeCodeKind::random_background);
        if (second == 'C') return code_of(PipeCodeKind::random_attribute);
        if (second == 'F') return code_of(PipeCodeKind::random_foreground);
        return code_of(PipeCodeKind::dropped);
    default:
        break;
    }
    return written_back(first, second);
}

void write_piped(Machine& machine, std::string_view text) {
    if (text.find('|') == std::string_view::npos) {
        console_write(machine, text);
        return;
    }
    seed_random_from_clock(machine);
    const std::uint8_t saved_attribute = machine.runtime.text_attribute;
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] != '|') {
            const std::size_t next_code = text.find('|', position);
            const std::size_t run_end = next_code == std::string_view::npos ? text.size() : next_code;
            console_write(machine, text.substr(position, run_end - position));
            position = run_end;
            continue;
        }
        apply_code(machine, read_pipe_code(text.substr(position)));
        position += PipeCode::bytes_taken;
    }
    machine.runtime.text_attribute = saved_attribute;
}

void write_line(Machine& machine) { console_write(machine, "\r\n"); }

}  // namespace console
