#pragma once

// The name tail: the last 21 bytes of a player's program file, a length byte and up to 20
// characters naming the presentation file it plays. Our players end in a marker followed by
// the tail, so that binding a copy again replaces its tail instead of piling up new ones.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "posix/result.h"

namespace tools {

inline constexpr std::string_view tail_marker = "\ntextdeck presentation name:";

// Whether the program ends in the marker and a name tail, as every textdeck player does.
bool ends_in_name_tail(std::span<const std::uint8_t> program);

// Whether a name can be bound: 1 to 20 characters, no NUL.
posix::Result<void> check_tail_name(std::string_view name);

// The name that a presentation played without a bound copy (snapshot, web) is known by: the
// file's own name when it fits a name tail; otherwise 20 characters, the first of the stem and
// then the extension (from the last dot, when it is at most 10 characters, half the name), or
// the first 20 of the name when its extension is longer or it has none. A cut never splits a
// UTF-8 character, so the name may come out shorter than 20.
struct PresentationName {
    std::string name;
    bool shortened = false;
};
PresentationName presentation_name(std::string_view file_name);

// The warning line (without "warning: ") that says what a shortened name became.
std::string shortened_name_warning(std::string_view file_name, std::string_view name);

// The program's bytes ending in the tail for name; an empty name gives the unbound tail.
std::vector<std::uint8_t> with_name_tail(std::vector<std::uint8_t> program, std::string_view name);

}  // namespace tools
