#pragma once

// record's script: key names as snapshot takes them (parse_key_names), with pauses between
// them ("Enter 2s Down Down 500ms Enter"). A pause is a number, decimals allowed, and ms or s;
// a key is pressed once the pause before it has passed since the key before it (from the start
// for the first), or the pace where no pause comes before it. Pauses in a row add up.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "posix/result.h"

namespace tools {

// A duration of at most a day, so that no sum of them overflows.
inline constexpr std::uint64_t longest_duration_us = 24ULL * 60 * 60 * 1'000'000;

struct TimedKey {
    console::KeyStroke key;
    std::uint64_t at_us = 0;  // from the start of the presentation
    bool operator==(const TimedKey&) const = default;
};

struct KeyScript {
    std::vector<TimedKey> keys;
    // A pause after the last key: the time it leaves before the recording's tail begins.
    std::uint64_t trailing_pause_us = 0;
};

// "2s", "1.5s", "500ms", "0.25ms" as microseconds (a fraction of one rounded down).
posix::Result<std::uint64_t> parse_duration(std::string_view text);

// Whether a word of the script is a pause rather than a key: a key's single character (such
// as "5") never is.
bool is_pause(std::string_view word);

posix::Result<KeyScript> parse_key_script(std::string_view script, std::uint64_t pace_us);

}  // namespace tools
