// How a backend bitmap shows on screen: a rectangle of it copied the way a
// paint copies it, into a 32-bit raster of the screen's format, read back.
// One implementation per backend, beside its test platform.
#pragma once

#include <vector>

#include "ruler/Types.h"
#include "ui/Bitmap.h"

namespace testplatform {

// The pixels of `source` (inside the bitmap) as a paint shows them, row by
// row, as $00BBGGRR.
std::vector<TColor> Shown(const TBitmap& bitmap, const TRect& source);

}  // namespace testplatform
