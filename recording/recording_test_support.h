#pragma once

// What the writers' tests share: text-like pictures to record, and the output of the outside
// programs (FFmpeg's tools, Python's Pillow) that decode what the writers wrote.

#include <cstdint>
#include <string>

#include "raster/raster.h"

namespace recording_test {

// 720 x 400 pixels of one colour, or of four bands of 180 pixels, left to right.
raster::Image solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
raster::Image colour_bands();

// A 720 x 400 screen of letter-like glyphs in greys on black, each `seed` its own text; `fade`
// darkens it from 1 (as it is) towards 0 (black).
raster::Image text_screen(unsigned seed, double fade = 1.0);

struct CommandOutput {
    int status = -1;  // the exit status; 127 when the shell found no such program
    std::string out;  // the standard output
};

// Runs a shell command line and takes its standard output.
CommandOutput run_command(const std::string& command);

// The command line word for a path or an argument, quoted for the shell.
std::string quoted(const std::string& word);

}  // namespace recording_test
