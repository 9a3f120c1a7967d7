// Pieces of the Qt backend shared between its files.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "ui/Backend.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/ScrollBar.h"
#include "ui/Surface.h"

class QScreen;
class QWidget;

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

// Paints `source` (inside the bitmap) of a bitmap made by this backend with
// its top-left corner at `at`.
void DrawBitmap(QPainter& painter, QPoint at, const TBitmap& bitmap, const QRect& source);

// The native window behind a form peer made by this backend.
QWidget* WidgetOf(FormPeer& peer);

}  // namespace ui::qt
