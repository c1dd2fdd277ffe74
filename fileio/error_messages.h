#pragma once

// The fixed messages of the error line, by result code. Each begins with a blank and may hold
// pipe codes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace fileio {

// Codes without a message give nothing.
std::optional<std::string_view> error_message(std::uint8_t code);

}  // namespace fileio
