// The Win32 backend's bitmaps: a TBitmap on a DIB section, with GDI's text.
#pragma once

#include <memory>

#include "ui/Bitmap.h"
#include "ui/win32/Win32System.h"

namespace ui::win32 {

// A bitmap filled with `fill` (ui::SystemDriver::CreateBitmap).
std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TColor fill);

// A top-down DIB section of `bitCount` bits per pixel (1 with a two-entry
// colour table, or 32), its pixels at *bits; none (a null object) when it
// cannot be made. An empty one keeps one hidden pixel: a DIB cannot be empty.
GdiObject MakeDib(HDC dc, int width, int height, WORD bitCount, void** bits);

// Copies width x height pixels of a bitmap made by MakeBitmap, from
// (fromX, fromY), to (x, y) of `target`.
void BlitBitmap(HDC target, int x, int y, int width, int height, const TBitmap& bitmap, int fromX,
                int fromY);

}  // namespace ui::win32
