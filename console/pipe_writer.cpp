#include "console/pipe_writer.h"

#include <optional>
#include <string>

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

// An unrecognised code is written back as '|' and its (upper-cased) letters.
void echo(Machine& machine, Letter first, Letter second) {
    std::string text = "|";
    if (first) text += *first;
    if (second) text += *second;
    console_write(machine, text);
}

void apply_code(Machine& machine, Letter first, Letter second) {
    const auto digit = [&] { return static_cast<std::uint8_t>(*second - '0'); };
    switch (first.value_or('\0')) {
    case '0':
        if (in(second, '1', '9')) return set_foreground(machine, digit());
        break;
    case '1':
        if (in(second, '0', '5')) return set_foreground(machine, static_cast<std::uint8_t>(10 + digit()));
        break;
    case 'B':
        if (in(second, '0', '9')) return set_background(machine, digit());
        if (in(second, 'A', 'F')) return set_background(machine, static_cast<std::uint8_t>(10 + *second - 'A'));
        break;
    case 'N':
        if (second == 'L') return write_line(machine);
        break;
    case 'R':
        if (second == 'B') return set_background(machine, static_cast<std::uint8_t>(random_below(machine, 15)));
        if (second == 'C') {
            machine.runtime.text_attribute = static_cast<std::uint8_t>(random_below(machine, 255));
            return;
        }
        if (second == 'F') return set_foreground(machine, static_cast<std::uint8_t>(random_below(machine, 15)));
        return;  // other "R" codes vanish
    default:
        break;
    }
    echo(machine, first, second);
}

}  // namespace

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
        apply_code(machine, letter_at(text, position + 1), letter_at(text, position + 2));
        position += 3;
    }
    machine.runtime.text_attribute = saved_attribute;
}

void write_line(Machine& machine) { console_write(machine, "\r\n"); }

}  // namespace console
