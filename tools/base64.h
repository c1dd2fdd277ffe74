#pragma once

// Base64 (RFC 4648, with padding, no line breaks), as a web page inlines binary data.

#include <cstdint>
#include <span>
#include <string>

namespace tools {

std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace tools
