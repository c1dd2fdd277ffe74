#include "testing/loader_fuzz_input.h"

#include <algorithm>
#include <cassert>

namespace testing_support {

LoaderFuzzInput split_loader_fuzz_input(std::span<const std::uint8_t> input) {
    if (input.empty()) return {};
    const std::span<const std::uint8_t> rest = input.first(input.size() - 1);
    const std::size_t count = std::min<std::size_t>(input.back() % (most_script_keys + 1), rest.size());
    return {rest.first(rest.size() - count), rest.last(count)};
}

std::vector<std::uint8_t> join_loader_fuzz_input(std::span<const std::uint8_t> presentation,
                                                 std::span<const std::uint8_t> key_bytes) {
    assert(key_bytes.size() <= most_script_keys);
    std::vector<std::uint8_t> input(presentation.begin(), presentation.end());
    input.insert(input.end(), key_bytes.begin(), key_bytes.end());
    input.push_back(static_cast<std::uint8_t>(key_bytes.size()));
    return input;
}

std::uint8_t key_byte(std::size_t index, unsigned pause_tenths) {
    assert(index < key_script_alphabet.size() && pause_tenths < 16);
    return static_cast<std::uint8_t>(pause_tenths << 4 | index);
}

void type_key_script(headless::HeadlessFrontEnd& front_end, std::span<const std::uint8_t> keys) {
    std::uint64_t at_us = 0;
    for (const std::uint8_t byte : keys) {
        at_us += (byte >> 4) * key_pause_step_us;
        const ScriptKey& key = key_script_alphabet[byte & 0x0F];
        if (key.is_break) {
            front_end.press_break(at_us);
        } else {
            front_end.type(key.stroke, at_us);
        }
    }
}

}  // namespace testing_support
