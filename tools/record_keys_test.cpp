/*
 * Checks the reading of durations and the moments a script gives its keys, including the words
 * that must be refused.
 */
#include "tools/record_keys.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"

namespace tools {
namespace {

namespace keys = console::keys;

TEST(RecordKeys, DurationsInMillisecondsOrSecondsWithDecimals) {
    // The last entry is exactly the longest duration, which is still accepted; one second more is
    // among the wrong ones below.
    const std::pair<const char*, std::uint64_t> durations[] = {
        {"2s", 2'000'000},  {"500ms", 500'000}, {"1.5s", 1'500'000}, {".25s", 250'000},
        {"0.0015s", 1'500}, {"1.5ms", 1'500},   {"0s", 0},           {"86400s", longest_duration_us},
    };
    for (const auto& [text, us] : durations) {
        const posix::Result<std::uint64_t> parsed = parse_duration(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.problem();
        EXPECT_EQ(parsed.value(), us) << text;
    }
    // "9999999999s" has ten digits and is refused for its length, before any arithmetic.
    for (const char* wrong : {"2", "s", "ms", "1.2.3s", "2m", "-1s", "1e3s", "1,5s", "86401s", "9999999999s"}) {
        EXPECT_FALSE(parse_duration(wrong)) << wrong;
    }
    EXPECT_EQ(parse_duration("2m").problem(),
              "\"2m\" is no duration: a number, decimals allowed, and ms or s, such as 500ms or 1.5s");
}

TEST(RecordKeys, EachKeyWaitsItsPauseOrThePaceAfterTheOneBefore) {
    const posix::Result<KeyScript> script = parse_key_script(" Enter 2s Down\tDown 500ms 250ms 5 1s ", 1'000'000);
    ASSERT_TRUE(script) << script.problem();
    // Enter has no pause before it and waits the pace of 1 s. The first Down comes 2 s later, the
    // second after the pace again, and "5" after 500 + 250 ms, at 4.75 s.
    EXPECT_EQ(script.value().keys, (std::vector<TimedKey>{{keys::enter, 1'000'000},
                                                          {keys::down, 3'000'000},
                                                          {keys::down, 4'000'000},
                                                          {*console::key_named("5"), 4'750'000}}));
    EXPECT_EQ(script.value().trailing_pause_us, 1'000'000U);
    EXPECT_TRUE(parse_key_script("", 1'000'000).value().keys.empty());
    // rfind from position 0 gives 0 only where the problem starts with this text.
    EXPECT_EQ(parse_key_script("Enter Bee", 0).problem().rfind("no key is named \"Bee\"", 0), 0U);
    EXPECT_FALSE(parse_key_script("Enter 3x", 0));
}

}  // namespace
}  // namespace tools
