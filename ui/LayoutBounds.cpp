#include "ui/LayoutBounds.h"

namespace ui {

void LayoutBounds::FromLayout(const TRect& bounds)
{
    ProgramSet_ = 0;
    Layout_ = bounds;
    Taken_ = {};
}

TRect LayoutBounds::Take(const TRect& now, DpiScale by)
{
    // Every scaling starts again from the stored layout, so that going
    // through one DPI to another (96, 144, 192) ends where going straight
    // would: rounding at each step would leave a pixel here and there.
    const std::optional<DpiScale> total = Taken_.Then(by);
    const auto one = [&](int layout, int value, unsigned side) {
        if (ProgramSet_ & side)
            return value;
        if (!total)
            return by.Apply(value);
        const int unmoved = Taken_.Apply(layout);
        return total->Apply(layout) + by.Apply(value - unmoved);
    };
    const int left = one(Layout_.Left, now.Left, kLeft);
    const int top = one(Layout_.Top, now.Top, kTop);
    const int width = one(Layout_.Width(), now.Width(), kWidth);
    const int height = one(Layout_.Height(), now.Height(), kHeight);
    const TRect scaled{left, top, left + width, top + height};
    if (total) {
        Taken_ = *total;
    } else {
        // A scale no fraction of ints holds: from here on, the layout is
        // what it has become.
        Layout_ = scaled;
        Taken_ = {};
    }
    return scaled;
}

}  // namespace ui
