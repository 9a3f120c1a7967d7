/*
 * Keeps one adjustable cap on a bitmap's pixel count and raises the same out-of-memory error for a
 * size over it as for one whose 32-bit pixels could not be addressed.
 */
#include "ui/BitmapLimit.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

std::int64_t Limit = std::int64_t{1} << 29;

}  // namespace

std::int64_t ui::BitmapPixelLimit()
{
    return Limit;
}

std::int64_t ui::SetBitmapPixelLimit(std::int64_t pixels)
{
    return std::exchange(Limit, pixels);
}

void ui::CannotMakeBitmap(int width, int height)
{
    throw std::runtime_error("Out of memory: cannot make a " + std::to_string(width) + " x " +
                             std::to_string(height) + " bitmap");
}

void ui::CheckBitmapSize(int width, int height)
{
    // Whichever storage a bitmap ends in must be addressable: 32-bit pixels,
    // rows addressed with pointer differences.
    const std::uint64_t full =
        std::uint64_t{4} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // A size equal to the limit passes: 32768 x 16384 is exactly 2^29, the default. Widening
    // before multiplying matters, as an int product could overflow and slip under the limit.
    if (std::int64_t{width} * height > Limit ||
        full > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        CannotMakeBitmap(width, height);
}
