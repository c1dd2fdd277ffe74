#pragma once

// Enlargements of a raster for viewing: whole-number scales, and the 4:3 shape a monitor gave
// the VGA's 720 x 400 picture by drawing its 400 lines as tall as 540 square pixels would be.
// Both repeat pixels (nearest neighbour), so every pixel keeps a colour of the screen.
// Reductions, for thumbnails, average instead: text drawn one pixel wide would vanish between
// the pixels a nearest-neighbour reduction keeps.

#include "raster/raster.h"

namespace raster {

// factor times as wide and as high: every pixel a square of factor x factor.
Image scaled(const Image& image, int factor);

// The height stretched by 27/20 (400 lines to 540, rounded to the nearest line for other
// heights): output row y repeats the input row under its centre, ⌊(y + ½) · 20/27⌋, so 7 rows
// of every 20 are drawn twice.
int four_by_three_height(int height);
Image stretched_to_four_by_three(const Image& image);

// The image reduced to width x height (each at least 1, at most the image's own): every output
// pixel the mean of the source area it covers, each source pixel weighted by the part of it
// that lies inside (a box filter), rounded to the nearest level. The source is opaque, as every
// raster here is, so the colours are averaged as they are.
Image box_reduced(const Image& image, int width, int height);

// The top-left width x height of the image (each at most the image's own).
Image cropped(const Image& image, int width, int height);

}  // namespace raster
