#include "ui/win32/GdiSurface.h"

#include "ui/win32/Win32Bitmap.h"

namespace ui::win32 {

void GdiSurface::Fill(const TRect& rect, TColor color)
{
    if (rect.IsEmpty())
        return;
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    if (IsSystemColor(color)) {
        FillRect(Dc_, &r, GetSysColorBrush(SystemColorIndex(color)));
        return;
    }
    const GdiObject brush(CreateSolidBrush(ToColorRef(color)));
    FillRect(Dc_, &r, static_cast<HBRUSH>(brush.Get()));
}

void GdiSurface::Blit(const TBitmap& bitmap, const TRect& source, TPoint at)
{
    BlitBitmap(Dc_, at.X, at.Y, source.Width(), source.Height(), bitmap, source.Left, source.Top);
}

void GdiSurface::Exclude(const TRect& rect)
{
    ExcludeClipRect(Dc_, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

}  // namespace ui::win32
