#include "testing/loader_fuzz_input.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "testing/test_machine.h"

namespace testing_support {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct SplitCase {
    Bytes input;
    Bytes presentation;
    Bytes keys;
};

TEST(LoaderFuzzInputTest, TheLastByteCountsTheKeysBeforeIt) {
    const SplitCase cases[] = {
        {{}, {}, {}},
        {{0}, {}, {}},
        {{1, 2, 3, 0}, {1, 2, 3}, {}},
        {{1, 2, 3, 2}, {1}, {2, 3}},
        {{1, 2, 3, 34}, {1}, {2, 3}},    // modulo 32
        {{1, 2, 3, 31}, {}, {1, 2, 3}},  // more keys counted than there are bytes
        {{1, 2, 3, 32}, {1, 2, 3}, {}},
    };
    for (const SplitCase& c : cases) {
        const LoaderFuzzInput split = split_loader_fuzz_input(c.input);
        EXPECT_EQ(Bytes(split.presentation.begin(), split.presentation.end()), c.presentation);
        EXPECT_EQ(Bytes(split.keys.begin(), split.keys.end()), c.keys);
    }
}

TEST(LoaderFuzzInputTest, JoinedInputsSplitBack) {
    const Bytes presentation = {9, 8, 7, 6};
    const Bytes keys(most_script_keys, key_byte(3, 2));
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, most_script_keys}) {
        const Bytes input = join_loader_fuzz_input(presentation, std::span(keys).first(count));
        const LoaderFuzzInput split = split_loader_fuzz_input(input);
        EXPECT_EQ(Bytes(split.presentation.begin(), split.presentation.end()), presentation);
        EXPECT_EQ(Bytes(split.keys.begin(), split.keys.end()), Bytes(keys.begin(), keys.begin() + count));
    }
}

TEST(LoaderFuzzInputTest, KeysArriveAfterTheirPausesAndTheBreakKeyStops) {
    TestMachine t;
    const Bytes keys = {key_byte(0), key_byte(13, 3), key_byte(15, 1)};
    type_key_script(t.front_end, keys);
    EXPECT_EQ(console::read_key(t.machine), console::keys::enter.character);
    EXPECT_EQ(t.front_end.now_us(), 0u);
    EXPECT_EQ(console::read_key(t.machine), 'x');
    EXPECT_EQ(t.front_end.now_us(), 3 * key_pause_step_us);
    EXPECT_THROW(console::read_key(t.machine), console::ProgramEnd);
    EXPECT_EQ(t.front_end.now_us(), 4 * key_pause_step_us);
}

}  // namespace
}  // namespace testing_support
