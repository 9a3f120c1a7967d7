// The Qt backend's bitmaps: a TBitmap on a store Qt paints from, with Qt's
// text.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <memory>

#include "ui/Bitmap.h"

namespace ui::qt {

// A bitmap filled with `fill` (ui::SystemDriver::CreateBitmap).
std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TColor fill);

// Paints `source` (inside the bitmap) of a bitmap made by MakeBitmap with
// its top-left corner at `at`.
void DrawBitmap(QPainter& painter, QPoint at, const TBitmap& bitmap, const QRect& source);

}  // namespace ui::qt
