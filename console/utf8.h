#pragma once

// UTF-8, the encoding of terminals and of the text an author writes. Only well-formed
// characters decode: no overlong forms, no surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace console {

struct Utf8Character {
    enum class Status {
        valid,       // `code_point` holds the character, `length` its bytes
        incomplete,  // the bytes, all of them, begin a character but end before it does
        invalid,     // no character: `length` covers the bad lead byte and the continuation
                     // bytes after it, so that a caller can report them as one mistake
    };
    Status status = Status::invalid;
    char32_t code_point = 0;
    std::size_t length = 0;
};

// Decodes the character at the start of `bytes`, which must not be empty. A byte that cannot
// continue the character makes it invalid as soon as it is seen, even before the end.
Utf8Character decode_utf8(std::span<const std::uint8_t> bytes);
Utf8Character decode_utf8(std::string_view text);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace console
