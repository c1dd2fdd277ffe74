#pragma once

// Little-endian numbers read from and written into byte buffers, one byte at a time.

#include <cstddef>
#include <cstdint>
#include <span>

namespace player {

inline std::int32_t read_i32_le(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t value = std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                                std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
    return static_cast<std::int32_t>(value);
}

inline void write_i32_le(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace player
