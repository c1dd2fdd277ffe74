#pragma once

// Outside text as a message may quote it. A file name, a manifest string or a SAUCE field can
// hold bytes that a terminal takes as commands (a colour, a title, a cursor move) instead of
// showing them; written to standard error as they are, a name could take over the terminal.
//
// Each byte that a terminal would act on is written as its hex code in angle brackets, "⟨1B⟩",
// the form inspect shows a stored byte in that would not show as itself: the C0 controls
// 00h-1Fh, DEL 7Fh, and the C1 controls 80h-9Fh, both as bytes of their own (which a terminal
// reading 8-bit controls takes as CSI, OSC, ...) and written in UTF-8 as U+0080-U+009F, whose
// two bytes are both escaped ("⟨C2⟩⟨9B⟩"). Every other character, valid UTF-8 or not, is left
// as it is. The brackets are not controls, so escaped text escapes to itself.

#include <cstdint>
#include <string>
#include <string_view>

namespace posix {

std::string escaped_for_message(std::string_view text);

// "⟨1B⟩"
void append_escaped_byte(std::string& out, std::uint8_t byte);

}  // namespace posix
