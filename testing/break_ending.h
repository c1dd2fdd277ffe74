#pragma once

// For tests: the break key ends whatever the program is doing, within one display frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "console/program_end.h"
#include "console/timing.h"
#include "testing/test_machine.h"

namespace testing_support {

// Runs the program with the break key scripted at break_at_us, and no other key: it must end as
// the break key ends a program (status 255, "^C" and a line end written as a stop's line) within
// one display frame of the key.
inline void expect_break_ends_within_a_frame(TestMachine& t, std::uint64_t break_at_us,
                                             const std::function<void()>& program) {
    t.front_end.press_break(break_at_us);
    try {
        program();
        ADD_FAILURE() << "the break key did not end the program";
        return;
    } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.status, 255);
    }
    constexpr std::uint64_t frame_us = 1'000'000 / console::refresh_hz;
    EXPECT_GE(t.front_end.now_us(), break_at_us);
    EXPECT_LE(t.front_end.now_us(), break_at_us + frame_us);
    std::string stop_line;
    for (const console::ConsoleByte& written : t.front_end.stop_line()) {
        stop_line.push_back(static_cast<char>(written.byte));
    }
    EXPECT_EQ(stop_line, "^C\r\n");
}

}  // namespace testing_support
