#include "ui/qt/PainterSurface.h"

#include <QPainter>

#include "ui/qt/QtBitmap.h"
#include "ui/qt/QtConversions.h"

namespace ui::qt {

PainterSurface::PainterSurface(QPainter& painter, const QRegion& region, DevicePixels units)
    : Painter_(painter), Clip_(units.Covering(region))
{
    units.CountInDevicePixels(Painter_);
    Painter_.setClipRegion(Clip_);
}

void PainterSurface::Fill(const TRect& rect, TColor color)
{
    if (!rect.IsEmpty())
        Painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void PainterSurface::Blit(const TBitmap& bitmap, const TRect& source, TPoint at)
{
    DrawBitmap(Painter_, QPoint(at.X, at.Y), bitmap, ToQRect(source));
}

void PainterSurface::Exclude(const TRect& rect)
{
    Clip_ -= ToQRect(rect);
    Painter_.setClipRegion(Clip_);
}

}  // namespace ui::qt
