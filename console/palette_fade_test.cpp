#include "console/palette_fade.h"

#include <gtest/gtest.h>

#include "console/timing.h"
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

TEST(PaletteFade, EveryLevelScalesEveryComponentRoundingDown) {
    TestMachine t;
    const Palette saved = ramp_palette();
    for (int level = 0; level <= 63; ++level) {
        set_palette_level(t.machine, saved, static_cast<std::uint8_t>(level));
        for (std::size_t i = 0; i < saved.size(); ++i) {
            ASSERT_EQ(t.machine.display.dac[i], level * saved[i] / 63) << "level " << level << " index " << i;
        }
    }
    set_palette_level(t.machine, saved, 32);
    EXPECT_EQ(t.machine.display.dac[63], 32);  // a component of 63 at level 32
    for (int level = 0; level < 63; ++level) {
        set_palette_level(t.machine, saved, static_cast<std::uint8_t>(level));
        ASSERT_EQ(t.machine.display.dac[1], 0);  // a component of 1 below level 63
    }
    set_palette_level(t.machine, saved, 63);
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
    ASSERT_GE(levels_seen.size(), 40U);
    EXPECT_EQ(levels_seen.front(), 42);
    EXPECT_EQ(levels_seen.back(), 0);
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

}  // namespace
}  // namespace console
