// The rules that pan the strip inside its viewport.
//
// The strip's offset is the x of its left end inside the viewport: 0 shows
// the start of the strip, negative values show later parts. Two inputs set
// it independently: dragging with the left button, which keeps the strip
// covering the viewport, and the horizontal scroll bar, which does not bound
// it at all. The window keeps the drag state and the offset; these functions
// only decide, so they take and return plain values.
#pragma once

#include "ruler/Types.h"

namespace ruler {

// The band above this row holds the labels; pressing there does not grab
// the strip.
inline constexpr int kGrabMinY = 24;

// Whether a button press at row `y` of the strip starts a drag: only the
// left button, and only below the label band. A press that starts a drag
// records its own (x, y) as the grab point, in strip coordinates.
bool StartsDrag(TMouseButton button, int y);

// Whether a button release ends a drag: every left release does, wherever it
// happens and whether or not a drag was in progress; other buttons never do.
bool EndsDrag(TMouseButton button);

// The offset after the pointer moved to `x` during a drag.
//
// `x` is in strip coordinates, like `grabX`, the x at which the drag began.
// Since the strip itself moves, shifting the offset by (x - grabX) puts the
// grabbed point back under the pointer; the grab point is never updated, so
// when a bound holds the strip still the pointer slides over it, and the
// strip follows again only once the pointer is back over the grabbed point.
//
// The result is bounded to [viewportWidth - kStripWidth, 0] so that the strip
// keeps covering the viewport. The upper bound is tested first and the lower
// one only when the upper did not apply: with a viewport wider than the strip
// the lower bound lies above 0, so a move that would go right of 0 gives 0
// and any other move gives that (positive) lower bound.
int DragOffset(int offset, int grabX, int x, int viewportWidth);

// The offset the scroll bar asks for. `scrollPos` is the position the scroll
// bar is about to take with this notification, not the one it still shows:
// following the new position keeps the strip with the thumb, and a
// notification that ends a gesture repeats the final position. Not bounded:
// scroll positions past kStripWidth - viewport width show the viewport
// beyond the strip's right end.
int ScrollOffset(int scrollPos);

}  // namespace ruler
