// One paint of a window through GDI: what the layer draws lands on the
// device context the system handed out, clipped to what it asked to repaint
// minus what the layer has already covered.
#pragma once

#include "ui/win32/Win32System.h"

namespace ui::win32 {

class GdiSurface final : public Surface {
public:
    explicit GdiSurface(HDC dc) : Dc_(dc) {}

    void Fill(const TRect& rect, TColor color) override;
    void Blit(const TBitmap& bitmap, const TRect& source, TPoint at) override;
    void Exclude(const TRect& rect) override;

private:
    HDC Dc_;
};

}  // namespace ui::win32
