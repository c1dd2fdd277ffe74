#pragma once

// Finding the bands of rows that a new page shows moved up or down from the shown one, as curses
// does: rows are compared by their hashes, and a run of rows that each match the shown row a
// fixed distance away is a band that the terminal can scroll.

#include <vector>

#include "terminal/frame_writer.h"

namespace terminal {

// The band shifts worth trying, those that bring the most rows to their place first: for each
// distance, each longest run of rows that the shift makes right (at least one of which is wrong
// now), widened by the rows that come in.
std::vector<BandShift> find_band_shifts(const PageLooks& shown, const PageLooks& wanted);

}  // namespace terminal
