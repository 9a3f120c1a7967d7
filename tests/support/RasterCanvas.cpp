/*
 * Keeps pixels in one row-major array that fills write to directly and lines reach as runs passed
 * to the same fill, while text leaves the pixels alone and is only logged.
 */
#include "tests/support/RasterCanvas.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "ruler/Line.h"

std::ostream& operator<<(std::ostream& os, const RasterCanvas::TextCall& call)
{
    os << "TextOut";
    PrintTo(call.At, &os);
    os << " \"" << call.Text << "\" font ";
    PrintTo(call.Font, &os);
    // Hex sticks to a stream, so decimal is set back for whatever the caller prints next.
    return os << " brush style " << call.BrushStyle << ", colour 0x" << std::hex << call.BrushColor
              << std::dec;
}

RasterCanvas::RasterCanvas(int width, int height, TColor initial) : Width_(width), Height_(height)
{
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (width < 0 || height < 0)
        throw std::invalid_argument("RasterCanvas: negative size");
    Pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), initial);
}

TColor RasterCanvas::Pixel(int x, int y) const
{
    // Each axis is tested by itself: at width 10, (10, 0) would otherwise read index 10, which is
    // pixel (0, 1).
    if (x < 0 || x >= Width_ || y < 0 || y >= Height_)
        throw std::out_of_range("RasterCanvas::Pixel(" + std::to_string(x) + ", " +
                                std::to_string(y) + ") outside " + std::to_string(Width_) + " x " +
                                std::to_string(Height_));
    return Pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) +
                   static_cast<std::size_t>(x)];
}

void RasterCanvas::DoFillRect(const TRect& rect, TColor color)
{
    // Right and Bottom are exclusive: on a 10 x 4 bitmap, {-2, 1, 3, 9} fills columns 0 to 2 of
    // rows 1 to 3.
    const TRect r = Intersect(rect, TRect{0, 0, Width_, Height_});
    for (int y = r.Top; y < r.Bottom; ++y) {
        const auto row = Pixels_.begin() + static_cast<std::ptrdiff_t>(y) * Width_;
        std::fill(row + r.Left, row + r.Right, color);
    }
}

void RasterCanvas::DoLine(TPoint from, TPoint to, TColor color)
{
    ruler::StepLine(from, to, Width_, Height_, [&](const TRect& run) { DoFillRect(run, color); });
}

void RasterCanvas::DoTextOut(TPoint at, const std::string& text)
{
    // Font and brush are stored by value, so later changes to the canvas leave earlier records as
    // they were.
    TextCalls_.push_back({at, text, Font, Brush.Style, Brush.Color});
}
