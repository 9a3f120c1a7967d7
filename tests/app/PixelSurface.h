// A paint target that keeps a form's client area as pixels, clipped the
// way a backend's must be: what the form paints, read back without a screen.
#pragma once

#include <vector>

#include "ui/Bitmap.h"
#include "ui/Surface.h"

class PixelSurface final : public ui::Surface {
public:
    PixelSurface(int width, int height, TColor background)
        : Width_(width), Height_(height), Pixels_(width * height, background),
          Excluded_(width * height, false)
    {
    }

    void Fill(const TRect& rect, TColor color) override
    {
        Each(rect, [&](int x, int y) { At(x, y) = color; });
    }
    void Blit(const TBitmap& bitmap, const TRect& source, TPoint at) override
    {
        Each(Offset(source, at.X - source.Left, at.Y - source.Top), [&](int x, int y) {
            At(x, y) = bitmap.Pixel(x - at.X + source.Left, y - at.Y + source.Top);
        });
    }
    void Exclude(const TRect& rect) override
    {
        const TRect r = Intersect(rect, {0, 0, Width_, Height_});
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                Excluded_[y * Width_ + x] = true;
    }
    TColor Pixel(int x, int y) const { return Pixels_[y * Width_ + x]; }

private:
    int Width_, Height_;
    std::vector<TColor> Pixels_;
    std::vector<bool> Excluded_;

    TColor& At(int x, int y) { return Pixels_[y * Width_ + x]; }
    template <class F> void Each(const TRect& rect, F f)
    {
        const TRect r = Intersect(rect, {0, 0, Width_, Height_});
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (!Excluded_[y * Width_ + x])
                    f(x, y);
    }
};
