// One paint of the form's window through a QPainter: what the layer draws
// lands on the window's backing store, clipped to what Qt asked to repaint
// minus what the layer has already covered. The painter counts in device
// pixels: a bitmap pixel lands on one pixel of the screen.
#pragma once

#include <QRegion>

#include "ui/Surface.h"
#include "ui/qt/DevicePixels.h"

class QPainter;

namespace ui::qt {

class PainterSurface final : public Surface {
public:
    // `region` is what Qt asked to repaint, in the window's logical units.
    PainterSurface(QPainter& painter, const QRegion& region, DevicePixels units);

    void Fill(const TRect& rect, TColor color) override;
    void Blit(const TBitmap& bitmap, const TRect& source, TPoint at) override;
    void Exclude(const TRect& rect) override;

private:
    QPainter& Painter_;
    QRegion Clip_;
};

}  // namespace ui::qt
