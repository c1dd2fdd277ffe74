#pragma once

// For record's tests: a presentation with what a recording must time right. Its menu (no blink,
// no cursor) has three items: a screen of blinking text; a screen of 60 lines that scrolls by itself,
// a line every 40 ms, and fades out (64 steps of 4 ms) as it closes; quit.

#include <cstdint>
#include <vector>

namespace testing_support {

std::vector<std::uint8_t> record_deck();

}  // namespace testing_support
