#pragma once

// Enlargements of a raster for viewing: whole-number scales, and the 4:3 shape a monitor gave
// the VGA's 720 x 400 picture by drawing its 400 lines as tall as 540 square pixels would be.
// Both repeat pixels (nearest neighbour), so every pixel keeps a colour of the screen.

#include "raster/raster.h"

namespace raster {

// factor times as wide and as high: every pixel a square of factor x factor.
Image scaled(const Image& image, int factor);

// The height stretched by 27/20 (400 lines to 540, rounded to the nearest line for other
// heights): output row y repeats the input row under its centre, ⌊(y + ½) · 20/27⌋, so 7 rows
// of every 20 are drawn twice.
int four_by_three_height(int height);
Image stretched_to_four_by_three(const Image& image);

}  // namespace raster
