#include "fileio/long_to_str.h"

#include <array>
#include <charconv>

namespace fileio {

std::string long_to_str(std::int32_t value) {
    std::array<char, 12> digits{};  // "-2147483648"
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

}  // namespace fileio
