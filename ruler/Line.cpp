#include "ruler/Line.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ruler {

namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;

// The minor-axis displacement at step k of a line that advances n pixels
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
template <class Pred> u64 FirstWhere(u64 lo, u64 hi, Pred holds)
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
// [0, limit), found by bisection.
template <class Coord> Range Inside(u64 n, bool decreasing, i64 limit, Coord c)
{
    if (decreasing)
        return {FirstWhere(0, n, [&](u64 k) { return c(k) < limit; }),
                FirstWhere(0, n, [&](u64 k) { return c(k) < 0; })};
    return {FirstWhere(0, n, [&](u64 k) { return c(k) >= 0; }),
            FirstWhere(0, n, [&](u64 k) { return c(k) >= limit; })};
}

}  // namespace

void StepLine(TPoint from, TPoint to, int width, int height,
              const std::function<void(const TRect& run)>& run)
{
    const i64 dx = i64{to.X} - from.X;
    const i64 dy = i64{to.Y} - from.Y;
    const u64 adx = static_cast<u64>(std::llabs(dx));
    const u64 ady = static_cast<u64>(std::llabs(dy));
    const bool xMajor = adx >= ady;
    const u64 n = xMajor ? adx : ady;
    const u64 m = xMajor ? ady : adx;
    if (n == 0 || width <= 0 || height <= 0)
        return;
    if (m == 0) {
        // Horizontal or vertical (every line of the ruler): the pixels are
        // [from, to) or (to, from] along one row or column, cut directly.
        const i64 at = xMajor ? from.Y : from.X;
        const i64 start = xMajor ? from.X : from.Y;
        const i64 end = xMajor ? to.X : to.Y;
        const i64 across = xMajor ? height : width;
        const i64 along = xMajor ? width : height;
        if (at < 0 || at >= across)
            return;
        const i64 lo = std::max<i64>(end > start ? start : end + 1, 0);
        const i64 hi = std::min<i64>(end > start ? end : start + 1, along);
        if (lo >= hi)
            return;
        const auto a = static_cast<std::int32_t>(at);
        const auto l = static_cast<std::int32_t>(lo), h = static_cast<std::int32_t>(hi);
        run(xMajor ? TRect{l, a, h, a + 1} : TRect{a, l, a + 1, h});
        return;
    }

    const auto x = [&](u64 k) -> i64 {
        const u64 step = xMajor ? k : MinorStep(k, m, n);
        return dx < 0 ? from.X - static_cast<i64>(step) : from.X + static_cast<i64>(step);
    };
    const auto y = [&](u64 k) -> i64 {
        const u64 step = xMajor ? MinorStep(k, m, n) : k;
        return dy < 0 ? from.Y - static_cast<i64>(step) : from.Y + static_cast<i64>(step);
    };

    const Range inX = Inside(n, dx < 0, width, x);
    const Range inY = Inside(n, dy < 0, height, y);
    const u64 begin = inX.Begin > inY.Begin ? inX.Begin : inY.Begin;
    const u64 end = inX.End < inY.End ? inX.End : inY.End;
    if (begin >= end)
        return;

    // Consecutive steps on the same row (or column) make one run; inside the
    // bitmap every coordinate fits in 32 bits.
    const auto emit = [&](u64 first, u64 last) {  // steps, inclusive
        const i64 x0 = x(first), x1 = x(last), y0 = y(first), y1 = y(last);
        run(TRect{static_cast<std::int32_t>(x0 < x1 ? x0 : x1),
                  static_cast<std::int32_t>(y0 < y1 ? y0 : y1),
                  static_cast<std::int32_t>((x0 < x1 ? x1 : x0) + 1),
                  static_cast<std::int32_t>((y0 < y1 ? y1 : y0) + 1)});
    };
    const auto minor = [&](u64 k) { return xMajor ? y(k) : x(k); };
    u64 first = begin;
    i64 at = minor(begin);
    for (u64 k = begin + 1; k < end; ++k) {
        const i64 here = minor(k);
        if (here != at) {
            emit(first, k - 1);
            first = k;
            at = here;
        }
    }
    emit(first, end - 1);
}

}  // namespace ruler
