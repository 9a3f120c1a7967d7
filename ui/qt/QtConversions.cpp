#include "ui/qt/QtConversions.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdint>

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

QFont ToQFont(const TFont& font, int dpi)
{
    QFont qtFont(QString::fromStdString(font.Name));
    // Points to pixels at the DPI, as a character height.
    qtFont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * dpi / 72.0))));
    qtFont.setFixedPitch(font.Pitch == fpFixed);
    if (font.Pitch == fpFixed)
        qtFont.setStyleHint(QFont::TypeWriter);
    // Crisp, single-colour glyphs at their plain advances, without kerning
    // or ligatures, as a classic screen font draws: labels then add no
    // colour of their own, and numbers can be put together from their
    // digits (ui/DigitGlyphs.h).
    qtFont.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
    // Hinted the same at every scale: left to its default, Qt hints no font
    // once it scales for a high-DPI screen (Wayland at 200 %, QT_SCALE_FACTOR),
    // and the glyphs change shape. Light hinting is what fontconfig's default
    // gives at 100 %.
    qtFont.setHintingPreference(QFont::PreferVerticalHinting);
    return qtFont;
}

Qt::CursorShape ToShape(TCursor cursor)
{
    switch (cursor) {
    case crSizeWE: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace ui::qt
