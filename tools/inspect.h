#pragma once

// textdeck-make inspect: what a presentation file holds, for people, with a "warning: " line
// for every stored value outside the limits the player relies on.
//
// Strings are shown as the text page would show their bytes (code page 437 as UTF-8). Bytes
// that would not show as a glyph of their own are written as their hex code in angle brackets:
// 00h and FFh, which show as blanks, and the console's control bytes 07h, 08h, 0Ah and 0Dh,
// which act instead of showing, e.g. "⟨0D⟩". The angle brackets are not in code page 437, so
// such an escape is never mistaken for stored text.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tools {

// Prints the file's records, each with the findings about it (inspect_findings.h), and
// returns the number of warnings. Reads nothing outside `file`, whatever it holds; a file that
// ends inside a record is shown as far as it goes.
int inspect_presentation(std::span<const std::uint8_t> file, std::ostream& out);

// A string with its pipe codes as stored.
std::string text_as_stored(std::string_view text);
// What the pipe-code writer shows of a string: known codes taken out, unknown ones written
// back upper-cased, "|R" codes gone, and a line end (|NL) as "⏎".
std::string text_as_shown(std::string_view text);

}  // namespace tools
