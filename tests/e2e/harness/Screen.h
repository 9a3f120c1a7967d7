// Reading the screen: a window's pixels and the pointer's cursor.
#pragma once

#include "tests/e2e/harness/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Xlib's macros (None, Status, Bool...) stay out of the tests.
struct _XDisplay;

namespace e2e {

struct CursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::string Name;                 // empty when the cursor has none
    std::vector<std::uint32_t> Argb;  // as XFixes reports it
    bool operator==(const CursorImage& other) const
    {
        return Width == other.Width && Height == other.Height && HotX == other.HotX &&
               HotY == other.HotY && Argb == other.Argb;
    }
    // The bounding box of its visible pixels.
    int InkWidth() const;
    int InkHeight() const;
    std::string Describe() const;
};

// The rectangle at (`x`, `y`) of `window`; what of it lies off the screen
// is kOffScreen.
Image Grab(_XDisplay* display, unsigned long window, int x, int y, int width, int height);
// The same, read once: nothing while the window's pixels cannot be read
// (not yet viewable, say), which a watcher of its first frame polls through.
std::optional<Image> TryGrab(_XDisplay* display, unsigned long window, int x, int y, int width,
                             int height);
// The cursor the pointer shows now.
CursorImage ReadCursor(_XDisplay* display);

}  // namespace e2e
