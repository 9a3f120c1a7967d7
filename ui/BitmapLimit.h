// The largest bitmap the window layer asks a backend for.
#pragma once

#include <cstdint>

namespace ui {

// Pixels one bitmap may have at most. The default, 2^29, is 2 GiB at four
// bytes a pixel: past what a 32-bit process can map in one piece, and where
// a backend's own byte counts would start to overflow.
std::int64_t BitmapPixelLimit();
// Returns the limit it replaces. Tests lower it to see how the program
// copes with a bitmap that cannot be made.
std::int64_t SetBitmapPixelLimit(std::int64_t pixels);

// The error of a bitmap that cannot be made, whatever the cause: over the
// limit, or no memory for its storage.
[[noreturn]] void CannotMakeBitmap(int width, int height);
// The one size check: throws CannotMakeBitmap's error when width x height
// is over the limit, or its 32-bit pixels could not be addressed.
void CheckBitmapSize(int width, int height);

}  // namespace ui
