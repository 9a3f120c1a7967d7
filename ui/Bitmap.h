#pragma once

#include "ruler/Canvas.h"
#include "ruler/Types.h"

// A bitmap with a drawing surface, made by the backend in its native
// screen-compatible format.
class TBitmap {
public:
    virtual ~TBitmap() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual TCanvas& Canvas() = 0;
    // Reads one pixel back; (x, y) must lie inside the bitmap.
    virtual TColor Pixel(int x, int y) const = 0;
};
