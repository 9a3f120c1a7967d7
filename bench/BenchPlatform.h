// What the in-process benchmarks need from the window system beneath the
// backend: the floors they are measured against, and a way to make the
// platform repaint now instead of at its leisure. One implementation per
// backend (bench/qt, bench/win32), picked in bench/CMakeLists.txt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ruler/Types.h"

class TForm;

namespace benchplatform {

// Called once, before Application->Initialize(): headless where the backend
// can be, and anything else the process needs to measure honestly.
void Initialize();

// A bitmap of the backend's native screen-compatible format made the way
// the toolkit makes one by default, with nothing of ours in between.
class PlainBitmap {
public:
    PlainBitmap(int width, int height);
    ~PlainBitmap();
    PlainBitmap(const PlainBitmap&) = delete;
    PlainBitmap& operator=(const PlainBitmap&) = delete;

    // One plain fill of every pixel, the way the toolkit fills.
    void Fill(TColor color);
    // Reads one pixel back, so that a fill cannot be optimised away.
    TColor Pixel(int x, int y) const;
    // Its pixels, for copying straight out of them.
    struct Rows {
        const std::uint8_t* First = nullptr;  // row 0, column 0
        std::ptrdiff_t Stride = 0;            // bytes from one row to the next
    };
    Rows Pixels() const;

private:
    struct Impl;
    Impl* Impl_;
};

// Repaints `clientRect` of the form's native window now, through the
// platform's own paint path, and returns when the pixels are on their way
// to the screen.
void RepaintNow(TForm& form, const TRect& clientRect);

// Delivers every event already queued, without waiting for new ones.
void PumpEvents();

}  // namespace benchplatform
