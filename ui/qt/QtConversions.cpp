#include <QApplication>
#include <QPalette>
#include <cstdint>

#include "ui/qt/QtBackend.h"

namespace ui::qt {

QRgb ToRgb(TColor color)
{
    if (IsSystemColor(color))
        return ToQColor(color).rgb();
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor ToQColor(TColor color)
{
    if (!IsSystemColor(color))
        return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    const QPalette palette = QApplication::palette();
    switch (SystemColorIndex(color)) {
    case SystemColorIndex(clBtnFace): return palette.color(QPalette::Button);
    case SystemColorIndex(clWindowText): return palette.color(QPalette::WindowText);
    default: return palette.color(QPalette::Window);
    }
}

TColor FromRgb(QRgb rgb)
{
    return RGBToColor(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                      static_cast<std::uint8_t>(qBlue(rgb)));
}

Qt::CursorShape ToShape(TCursor cursor)
{
    switch (cursor) {
    case crSizeWE: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace ui::qt
