// The layer's values as Qt's, and back.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "ruler/Canvas.h"
#include "ui/Types.h"

namespace ui::qt {

// Resolves system colours through the application palette.
QColor ToQColor(TColor color);
QRgb ToRgb(TColor color);
TColor FromRgb(QRgb rgb);
// The font text in `font` is drawn with on a bitmap of `dpi`.
QFont ToQFont(const TFont& font, int dpi);
Qt::CursorShape ToShape(TCursor cursor);

inline QRect ToQRect(const TRect& r)
{
    return {r.Left, r.Top, r.Width(), r.Height()};
}

}  // namespace ui::qt
