#pragma once

// The phrases that inspect's listing and its findings share, so that a warning names a range
// or a record's bytes as the listing above it does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "player/records.h"

namespace tools {

// "1 byte", "25 lines"
inline std::string plural(std::int64_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// "(bytes 1..484)"
inline std::string byte_span(std::size_t first, std::size_t size) {
    return "(bytes " + std::to_string(first) + ".." + std::to_string(first + size - 1) + ")";
}

// "3444..7444"
inline std::string range_bounds(player::ScreenRange range) {
    return std::to_string(range.start) + ".." + std::to_string(range.end);
}

// Negative for a range that ends before it starts.
inline std::int64_t range_size(player::ScreenRange range) { return std::int64_t{range.end} - range.start; }

}  // namespace tools
