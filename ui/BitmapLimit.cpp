#include "ui/BitmapLimit.h"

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
    if (std::int64_t{width} * height > Limit)
        CannotMakeBitmap(width, height);
}
