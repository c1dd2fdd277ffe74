#pragma once

// Letter case in ASCII only, the same in every locale: names of files, formats, keys and
// terminal types are matched by these, and a byte above 7Fh is a code page 437 character (or
// part of a UTF-8 one) that no locale's case rules may touch.

#include <algorithm>
#include <string>
#include <string_view>

namespace console {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

// Whether two texts are the same but for the case of their ASCII letters.
constexpr bool ascii_iequal(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace console
