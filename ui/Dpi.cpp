/*
 * Converts lengths between DPIs in 64-bit arithmetic, so that intermediate products cannot
 * overflow before the result is brought back to int.
 */
#include "ui/Dpi.h"

#include <algorithm>
#include <limits>
#include <numeric>

int ui::UsableDpi(int dpi)
{
    return std::clamp(dpi, kMinDpi, kMaxDpi);
}

int ui::Scale(int value, int m, int d)
{
    if (d <= 0)
        return value;
    // Two ints multiply within 63 bits; only the quotient can overflow.
    const long long scaled = static_cast<long long>(value) * m;
    // Half the divisor is added to the magnitude: 5 * 3 / 2 gives (15 + 1) / 2 = 8, and -5 gives
    // -8.
    const long long half = d / 2;
    const long long q = scaled >= 0 ? (scaled + half) / d : -((-scaled + half) / d);
    return static_cast<int>(
        std::clamp<long long>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<ui::DpiScale> ui::DpiScale::Then(DpiScale next) const
{
    if (next.M_ <= 0 || next.D_ <= 0)
        return std::nullopt;
    long long m = static_cast<long long>(M_) * next.M_;
    long long d = static_cast<long long>(D_) * next.D_;
    // Reduced before the range check: 144/96 then 192/144 is 27648/13824, which becomes 2/1.
    const long long common = std::gcd(m, d);
    if (common != 0) {
        m /= common;
        d /= common;
    }
    if (m > std::numeric_limits<int>::max() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return DpiScale{static_cast<int>(m), static_cast<int>(d)};
}
