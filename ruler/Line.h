// The one line stepper every raster draws its lines with.
//
// A line from `from` to `to` covers one pixel per step along its longer axis,
// from the start up to but not including the end; the pixel at step k lies
// on the true line rounded to the nearest pixel, halves away from the start
// (so 45-degree lines step exactly one pixel each way). Only the steps that
// fall inside a width x height bitmap are visited, and the arithmetic is
// wide enough for any 32-bit ends: a line that starts millions of pixels
// away costs a few dozen evaluations, not millions of clipped steps.
#pragma once

#include <functional>

#include "ruler/Types.h"

namespace ruler {

// Calls `run` with the line's pixels inside the bitmap as runs: rectangles
// one pixel high (along a row) or one pixel wide (down a column), in the
// order the line passes them. A horizontal or vertical line is one run; a
// sloped line is one run per row (or column) it crosses.
void StepLine(TPoint from, TPoint to, int width, int height,
              const std::function<void(const TRect& run)>& run);

}  // namespace ruler
