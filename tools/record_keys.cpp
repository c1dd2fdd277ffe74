/*
 * Turns a script of key names and pauses into keys with absolute moments in microseconds.
 * parse_key_script splits the words, is_pause sorts them, and parse_duration reads the pauses in
 * whole numbers, without floating point.
 */
#include "tools/record_keys.h"

#include <string>

#include "tools/snapshot.h"

namespace tools {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Looks only at the start, so "3x" counts as a pause and is then refused by parse_duration.
bool is_pause(std::string_view word) { return word.size() >= 2 && (is_digit(word[0]) || word[0] == '.'); }

posix::Result<std::uint64_t> parse_duration(std::string_view text) {
    const auto problem = [&] {
        return posix::Problem{"\"" + std::string(text) +
                              "\" is no duration: a number, decimals allowed, and ms or s, such as 500ms or 1.5s"};
    };
    std::uint64_t unit_us = 1'000'000;
    std::string_view number = text;
    // "ms" is tried first, because "500ms" ends in "s" as well.
    if (number.ends_with("ms")) {
        unit_us = 1'000;
        number.remove_suffix(2);
    } else if (number.ends_with('s')) {
        number.remove_suffix(1);
    } else {
        return problem();
    }
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // Nine digits at most keep the product with unit_us far within 64 bits.
    if ((whole.empty() && fraction.empty()) || whole.size() > 9 || fraction.find('.') != std::string_view::npos)
        return problem();
    std::uint64_t us = 0;
    for (const char c : whole) {
        if (!is_digit(c)) return problem();
        us = us * 10 + static_cast<std::uint64_t>(c - '0');
    }
    us *= unit_us;
    // Each digit is worth a tenth of the one before: "0.25ms" gives 2 * 100 + 5 * 10 = 250. Once
    // place reaches 0, further digits add nothing but are still checked.
    std::uint64_t place = unit_us;
    for (const char c : fraction) {
        if (!is_digit(c)) return problem();
        place /= 10;
        us += place * static_cast<std::uint64_t>(c - '0');
    }
    if (us > longest_duration_us) return posix::Problem{"\"" + std::string(text) + "\" is longer than a day"};
    return us;
}

posix::Result<KeyScript> parse_key_script(std::string_view script, std::uint64_t pace_us) {
    KeyScript parsed;
    std::uint64_t at_us = 0;
    // The pauses written since the last key, if any: a key without one waits the pace.
    bool paused = false;
    std::uint64_t pause_us = 0;
    std::size_t at = 0;
    for (;;) {
        at = script.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos) break;
        // The last word has no blank after it, so the script's end bounds it.
        const std::size_t end = std::min(script.find_first_of(" \t\n", at), script.size());
        const std::string_view word = script.substr(at, end - at);
        at = end;
        if (is_pause(word)) {
            const posix::Result<std::uint64_t> pause = parse_duration(word);
            if (!pause) return posix::Problem{pause.problem()};
            paused = true;
            pause_us += pause.value();
            continue;
        }
        const posix::Result<std::vector<console::KeyStroke>> key = parse_key_names(word);
        if (!key) return posix::Problem{key.problem()};
        at_us += paused ? pause_us : pace_us;
        paused = false;
        pause_us = 0;
        parsed.keys.push_back({key.value().front(), at_us});
    }
    // Not added to any key: it is what was left waiting when the words ran out.
    parsed.trailing_pause_us = pause_us;
    return parsed;
}

}  // namespace tools
