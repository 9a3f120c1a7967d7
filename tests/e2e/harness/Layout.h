// What the scenarios know of the program's window: the strip's size, the
// stored layout scaled to a DPI, and the scroll bar's thumb found in a
// screenshot.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Reference.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

constexpr int kStripWidth = 36000;
constexpr int kStripRows = 172;  // device pixels at every DPI
constexpr int kGrabRow = 100;    // well inside the draggable part of the strip
constexpr std::uint32_t kCream = Rgb(255, 251, 240);
constexpr std::uint32_t kViewportColour = Reference::kViewportColour;

// The stored layout in device pixels at a given DPI.
struct Geometry {
    int Dpi = 96;
    // As the layer scales a length: to the nearest pixel, halves up.
    int Scale(int pixels) const { return (pixels * Dpi + 48) / 96; }
    int ClientWidth() const { return Scale(994); }
    int ClientHeight() const { return Scale(195); }
    int ViewportWidth() const { return Scale(991); }
    int ViewportHeight() const { return Scale(172); }
    int BarLeft() const { return Scale(2); }
    int BarTop() const { return Scale(174); }
    int BarWidth() const { return Scale(984); }
    int BarHeight() const { return Scale(17); }
};

// The scroll bar's thumb, located without assuming a look: styles differ
// (Qt's Fusion shades its buttons; Wine's theme leaves the inside of its
// arrow buttons the groove's colour and lays the focus caret over the
// thumb), so whole columns are compared, never colours. A column of the bar
// belongs to the groove when it equals, top to bottom, the bar's commonest
// column; the runs of other columns are the left arrow button (with the
// thumb when it is at the start), the thumb, and the right arrow button.
struct ThumbScan {
    int ArrowWidth = 0;               // of the right arrow button, taken for both
    int ThumbRight = -1;              // client x of the thumb's last column
    std::vector<bool> GrooveColumns;  // by client x - bar left
    int BarLeft = 0;

    bool IsGroove(int x) const
    {
        const int i = x - BarLeft;
        return i >= 0 && i < static_cast<int>(GrooveColumns.size()) && GrooveColumns[i];
    }
};

ThumbScan ScanBar(const Image& shot, const Geometry& g);

// Whether the first `width` columns of `shot` show the strip at `offset`
// exactly, in its rows.
bool ShowsStrip(const Reference& reference, const Image& shot, int offset, int width);
// What `shot` shows instead of the strip at `offset`, with both pictures
// kept among the artifacts.
std::string ExplainStrip(const Reference& reference, const Image& shot, int offset, int width);
// Saves `image` among the artifacts; returns its path (or why not).
std::string KeepPicture(const Image& image, const std::string& label);

}  // namespace e2e
