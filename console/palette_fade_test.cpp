#include "console/palette_fade.h"

#include <gtest/gtest.h>

#include "console/timing.h"
#include "testing/break_ending.h"
#include "testing/test_machine.h"

namespace console {
namespace {

using testing_support::TestMachine;

Palette ramp_palette() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    return palette;
}

TEST(PaletteFade, SaveReadsTheDac) {
    TestMachine t;
    t.machine.display.dac = ramp_palette();
    Palette saved{};
    save_palette(t.machine, saved);
    EXPECT_EQ(saved, ramp_palette());
}

// A level scales each six-bit DAC component by level / 63, rounded down.
TEST(PaletteFade, LevelScalesAComponentRoundingDown) {
    struct Case {
        std::uint8_t component, level, result;
    };
    const Case cases[] = {
        {63, 0, 0}, {63, 32, 32}, {63, 63, 63}, {42, 63, 42}, {42, 62, 41}, {42, 32, 21}, {42, 3, 2}, {21, 32, 10},
        {21, 3, 1}, {21, 2, 0},   {21, 1, 0},   {10, 50, 7},  {32, 63, 32}, {1, 63, 1},   {1, 62, 0}, {0, 63, 0},
    };
    TestMachine t;
    for (const Case& c : cases) {
        Palette saved;
        saved.fill(c.component);
        set_palette_level(t.machine, saved, c.level);
        Palette expected;
        expected.fill(c.result);
        EXPECT_EQ(t.machine.display.dac, expected) << int{c.component} << " at level " << int{c.level};
    }
    // The brightest component follows the level itself; the dimmest shows only at full level.
    Palette brightest;
    brightest.fill(63);
    Palette dimmest;
    dimmest.fill(1);
    for (int level = 0; level <= 63; ++level) {
        set_palette_level(t.machine, brightest, static_cast<std::uint8_t>(level));
        ASSERT_EQ(t.machine.display.dac[0], level);
        set_palette_level(t.machine, dimmest, static_cast<std::uint8_t>(level));
        ASSERT_EQ(t.machine.display.dac[0], level == 63 ? 1 : 0) << level;
    }
}

TEST(PaletteFade, EveryLevelOverEveryComponent) {
    TestMachine t;
    const Palette saved = ramp_palette();
    set_palette_level(t.machine, saved, 0);
    EXPECT_EQ(t.machine.display.dac, Palette{});
    Palette previous = t.machine.display.dac;
    for (int level = 1; level <= 63; ++level) {
        set_palette_level(t.machine, saved, static_cast<std::uint8_t>(level));
        for (std::size_t i = 0; i < saved.size(); ++i) {
            const int result = t.machine.display.dac[i];
            ASSERT_LE(result, saved[i]) << "level " << level << " index " << i;
            ASSERT_GE(result, previous[i]) << "level " << level << " index " << i;
            // Rounded down: the result is the whole part of saved x level / 63.
            ASSERT_LE(result * 63, saved[i] * level) << "level " << level << " index " << i;
            ASSERT_GT((result + 1) * 63, saved[i] * level) << "level " << level << " index " << i;
        }
        previous = t.machine.display.dac;
    }
    EXPECT_EQ(t.machine.display.dac, saved);
}

TEST(PaletteFade, FadeOutEndsBlackAndFadeInRestoresExactly) {
    TestMachine t;
    Palette saved{};
    save_palette(t.machine, saved);
    fade_out(t.machine, saved, 5);
    EXPECT_EQ(t.machine.display.dac, Palette{});
    fade_in(t.machine, saved, 5);
    EXPECT_EQ(t.machine.display.dac, standard_palette);
}

TEST(PaletteFade, EachStepWaitsForARetraceThenTheDelay) {
    TestMachine t;
    Palette saved{};
    save_palette(t.machine, saved);
    fade_out(t.machine, saved, 0);
    // With no delay, 64 frame waits.
    EXPECT_EQ(t.front_end.now_us(), retrace_start_us(64));

    TestMachine slow;
    fade_in(slow.machine, saved, 10);
    // A 10 ms delay ends within the frame, so each step lasts one frame and the last step's
    // delay comes on top.
    EXPECT_EQ(slow.front_end.now_us(), retrace_start_us(64) + 10'000);
}

TEST(PaletteFade, EveryStepIsShownAsItIsWritten) {
    TestMachine t;
    Palette saved{};
    save_palette(t.machine, saved);
    fade_out(t.machine, saved, 2);
    const auto& frames = t.front_end.frames();
    // One frame per level, each presented after its write and before its delay.
    std::vector<int> levels_seen;
    for (const auto& frame : frames) {
        const int grey = frame.display.dac[7 * 3];  // entry 7: 42 at full level
        if (levels_seen.empty() || levels_seen.back() != grey) levels_seen.push_back(grey);
    }
    // Entry 7's grey at level L is 42 * L / 63 rounded down, 2/3 of a step less at each level:
    // the 64 levels 63..0 show every grey from 42 down to 0 in turn, 43 in all.
    ASSERT_EQ(levels_seen.size(), 43U);
    for (std::size_t i = 0; i < levels_seen.size(); ++i) EXPECT_EQ(levels_seen[i], 42 - static_cast<int>(i)) << i;
}

TEST(PaletteFade, FadesDoNotTouchThePageCursorOrAttribute) {
    TestMachine t;
    t.machine.display.text_page[0] = 'F';
    t.machine.runtime.text_attribute = 0x4E;
    t.machine.display.cursor_column = 9;
    const std::uint64_t writes = t.front_end.page_writes();
    Palette saved{};
    save_palette(t.machine, saved);
    fade_out(t.machine, saved, 1);
    fade_in(t.machine, saved, 1);
    EXPECT_EQ(t.machine.display.text_page[0], 'F');
    EXPECT_EQ(t.machine.runtime.text_attribute, 0x4E);
    EXPECT_EQ(t.machine.display.cursor_column, 9);
    EXPECT_EQ(t.front_end.page_writes(), writes);
}

TEST(PaletteFade, TheBreakKeyEndsAFadeAtOnce) {
    TestMachine t;
    Palette saved{};
    save_palette(t.machine, saved);
    // 64 steps of a frame and 20 ms: the break comes about halfway, between two steps' waits.
    testing_support::expect_break_ends_within_a_frame(t, 1'000'003, [&] { fade_out(t.machine, saved, 20); });
    EXPECT_NE(t.machine.display.dac, saved) << "the fade had begun";
    EXPECT_NE(t.machine.display.dac, Palette{}) << "the fade had not ended";
}

}  // namespace
}  // namespace console
