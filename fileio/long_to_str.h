#pragma once

#include <cstdint>
#include <string>

namespace fileio {

// Decimal, with a minus sign for negatives and no leading zeros or blanks.
std::string long_to_str(std::int32_t value);

}  // namespace fileio
