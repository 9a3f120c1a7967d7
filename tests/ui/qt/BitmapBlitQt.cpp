#include <QImage>
#include <QPainter>

#include "tests/ui/BitmapBlit.h"
#include "ui/qt/QtBitmap.h"
#include "ui/qt/QtConversions.h"

namespace testplatform {

std::vector<TColor> Shown(const TBitmap& bitmap, const TRect& source)
{
    // A target larger than the rectangle, marked, so that a paint that
    // strays outside its place would show.
    QImage target(source.Width() + 2, source.Height() + 2, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&target);
        ui::qt::DrawBitmap(painter, QPoint(1, 1), bitmap, ui::qt::ToQRect(source));
    }
    std::vector<TColor> pixels;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const bool inside = x >= 1 && y >= 1 && x <= source.Width() && y <= source.Height();
            const TColor colour = ui::qt::FromRgb(target.pixel(x, y));
            if (inside)
                pixels.push_back(colour);
            else if (colour != RGBToColor(1, 2, 3))
                return {};
        }
    return pixels;
}

}  // namespace testplatform
