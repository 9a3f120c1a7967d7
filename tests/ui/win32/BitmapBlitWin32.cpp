#include "ui/win32/Win32Bitmap.h"

#include <algorithm>

#include "tests/ui/BitmapBlit.h"

namespace testplatform {

std::vector<TColor> Shown(const TBitmap& bitmap, const TRect& source)
{
    // A target larger than the rectangle, marked, so that a copy that
    // strays outside its place would show.
    const int width = source.Width() + 2, height = source.Height() + 2;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    ui::win32::GdiObject target =
        dc != nullptr ? ui::win32::MakeDib(dc, width, height, 32, &bits) : ui::win32::GdiObject();
    if (target.Get() == nullptr) {
        if (dc != nullptr)
            DeleteDC(dc);
        return {};
    }
    HGDIOBJ old = SelectObject(dc, target.Get());
    const DWORD mark = ui::win32::ToDibPixel(RGBToColor(1, 2, 3));
    auto* pixels32 = static_cast<DWORD*>(bits);
    std::fill(pixels32, pixels32 + width * height, mark);
    ui::win32::BlitBitmap(dc, 1, 1, source.Width(), source.Height(), bitmap, source.Left,
                          source.Top);
    GdiFlush();
    std::vector<TColor> pixels;
    bool strayed = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= 1 && y >= 1 && x <= source.Width() && y <= source.Height();
            const DWORD pixel = pixels32[y * width + x];
            if (inside)
                pixels.push_back(ui::win32::FromDibPixel(pixel));
            else if (pixel != mark)
                strayed = true;
        }
    SelectObject(dc, old);
    target.Reset();
    DeleteDC(dc);
    if (strayed)
        return {};
    return pixels;
}

}  // namespace testplatform
