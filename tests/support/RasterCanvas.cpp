#include "tests/support/RasterCanvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;

// The minor-axis displacement of pixel k of a line that advances n pixels
// along its major axis and m (<= n) along the other: k * m / n rounded to the
// nearest integer, halves away from the start. k < n <= 2^32 - 1 keeps
// k * m below 2^64.
u64 MinorStep(u64 k, u64 m, u64 n)
{
    const u64 q = k * m;
    return q / n + (2 * (q % n) >= n ? 1 : 0);
}

// The first k in [lo, hi) for which `holds` is true, or hi; `holds` must be
// false up to some k and true from there on.
template <class Pred>
u64 FirstWhere(u64 lo, u64 hi, Pred holds)
{
    while (lo < hi) {
        const u64 mid = lo + (hi - lo) / 2;
        if (holds(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

struct Range {
    u64 Begin;
    u64 End;
};

// The steps k in [0, n) at which a monotone coordinate c(k) lies in
// [0, limit). Found by bisection, so a line that starts millions of pixels
// away costs a few dozen evaluations, not millions of clipped pixels.
template <class Coord>
Range Inside(u64 n, bool decreasing, i64 limit, Coord c)
{
    if (decreasing)
        return {FirstWhere(0, n, [&](u64 k) { return c(k) < limit; }),
                FirstWhere(0, n, [&](u64 k) { return c(k) < 0; })};
    return {FirstWhere(0, n, [&](u64 k) { return c(k) >= 0; }),
            FirstWhere(0, n, [&](u64 k) { return c(k) >= limit; })};
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const RasterCanvas::TextCall& call)
{
    os << "TextOut";
    PrintTo(call.At, &os);
    os << " \"" << call.Text << "\" font ";
    PrintTo(call.Font, &os);
    return os << " brush style " << call.BrushStyle << ", colour 0x" << std::hex
              << call.BrushColor << std::dec;
}

RasterCanvas::RasterCanvas(int width, int height, TColor initial)
    : Width_(width), Height_(height)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("RasterCanvas: negative size");
    Pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), initial);
}

TColor RasterCanvas::Pixel(int x, int y) const
{
    if (x < 0 || x >= Width_ || y < 0 || y >= Height_)
        throw std::out_of_range("RasterCanvas::Pixel(" + std::to_string(x) + ", " +
                                std::to_string(y) + ") outside " + std::to_string(Width_) +
                                " x " + std::to_string(Height_));
    return Pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) +
                   static_cast<std::size_t>(x)];
}

void RasterCanvas::DoFillRect(const TRect& rect, TColor color)
{
    const TRect r = Intersect(rect, TRect{0, 0, Width_, Height_});
    for (int y = r.Top; y < r.Bottom; ++y) {
        const auto row = Pixels_.begin() + static_cast<std::ptrdiff_t>(y) * Width_;
        std::fill(row + r.Left, row + r.Right, color);
    }
}

void RasterCanvas::DoLine(TPoint from, TPoint to, TColor color)
{
    const i64 dx = i64{to.X} - from.X;
    const i64 dy = i64{to.Y} - from.Y;
    const u64 adx = static_cast<u64>(std::llabs(dx));
    const u64 ady = static_cast<u64>(std::llabs(dy));
    const bool xMajor = adx >= ady;
    // One pixel per step along the major axis, the end pixel left out.
    const u64 n = xMajor ? adx : ady;
    const u64 m = xMajor ? ady : adx;
    if (n == 0)
        return;

    const auto x = [&](u64 k) -> i64 {
        const u64 step = xMajor ? k : MinorStep(k, m, n);
        return dx < 0 ? from.X - static_cast<i64>(step) : from.X + static_cast<i64>(step);
    };
    const auto y = [&](u64 k) -> i64 {
        const u64 step = xMajor ? MinorStep(k, m, n) : k;
        return dy < 0 ? from.Y - static_cast<i64>(step) : from.Y + static_cast<i64>(step);
    };

    const Range inX = Inside(n, dx < 0, Width_, x);
    const Range inY = Inside(n, dy < 0, Height_, y);
    const u64 begin = inX.Begin > inY.Begin ? inX.Begin : inY.Begin;
    const u64 end = inX.End < inY.End ? inX.End : inY.End;
    for (u64 k = begin; k < end; ++k)
        Pixels_[static_cast<std::size_t>(y(k)) * static_cast<std::size_t>(Width_) +
                static_cast<std::size_t>(x(k))] = color;
}

void RasterCanvas::DoTextOut(TPoint at, const std::string& text)
{
    TextCalls_.push_back({at, text, Font, Brush.Style, Brush.Color});
}
