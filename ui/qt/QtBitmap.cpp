#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "ui/Backend.h"
#include "ui/qt/QtBackend.h"

namespace ui::qt {

namespace {

// Draws straight into the image's pixels for fills and straight lines, the
// bulk of what is drawn, and through QPainter for text and slanted lines.
class QtCanvas final : public TCanvas {
public:
    QtCanvas(QImage& image, int dpi) : Image_(image), Dpi_(dpi) {}

protected:
    void DoFillRect(const TRect& rect, TColor color) override
    {
        const TRect r = Intersect(rect, Bounds());
        if (r.IsEmpty())
            return;
        const QRgb rgb = ToRgb(color);
        for (int y = r.Top; y < r.Bottom; ++y) {
            auto* row = reinterpret_cast<QRgb*>(Image_.scanLine(y));
            std::fill(row + r.Left, row + r.Right, rgb);
        }
    }

    void DoLine(TPoint from, TPoint to, TColor color) override
    {
        if (from.Y == to.Y) {
            // The end pixel is left out: a line from x0 to x1 covers x0 up
            // to, not including, x1, whichever way it runs.
            const int step = to.X > from.X ? 1 : -1;
            const int first = step > 0 ? from.X : to.X + 1;
            const int last = step > 0 ? to.X : from.X + 1;  // exclusive
            DoFillRect({first, from.Y, last, from.Y + 1}, color);
        } else if (from.X == to.X) {
            const int first = to.Y > from.Y ? from.Y : to.Y + 1;
            const int last = to.Y > from.Y ? to.Y : from.Y + 1;
            DoFillRect({from.X, first, from.X + 1, last}, color);
        } else {
            QPainter painter(&Image_);
            // An aliased one-pixel line with a flat cap covers its start
            // point and not its end point.
            painter.setPen(QPen(ToQColor(color), 1, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(from.X, from.Y, to.X, to.Y);
        }
    }

    void DoTextOut(TPoint at, const std::string& text) override
    {
        QPainter painter(&Image_);
        QFont font(QString::fromStdString(Font.Name));
        // Points to pixels at the bitmap's DPI, as a character height.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.Size * Dpi_ / 72.0))));
        font.setFixedPitch(Font.Pitch == fpFixed);
        if (Font.Pitch == fpFixed)
            font.setStyleHint(QFont::TypeWriter);
        // Crisp, single-colour glyphs, as on a classic screen font.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        const QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const QFontMetrics metrics(font);
        if (Brush.Style != bsClear)
            painter.fillRect(at.X, at.Y, metrics.horizontalAdvance(label), metrics.height(),
                             ToQColor(Brush.Color));
        painter.setPen(ToQColor(Font.Color));
        painter.drawText(at.X, at.Y + metrics.ascent(), label);
    }

private:
    QImage& Image_;
    int Dpi_;

    TRect Bounds() const { return {0, 0, Image_.width(), Image_.height()}; }
};

}  // namespace

class QtBitmap final : public TBitmap {
public:
    QtBitmap(int width, int height, TColor fill, int dpi)
        : Image_(width, height, QImage::Format_RGB32), Canvas_(Image_, dpi)
    {
        if (Image_.isNull() && width > 0 && height > 0)
            throw std::runtime_error("Out of memory: cannot make a " + std::to_string(width) +
                                     " x " + std::to_string(height) + " bitmap");
        Image_.fill(ToRgb(fill));
    }

    int Width() const override { return Image_.width(); }
    int Height() const override { return Image_.height(); }
    TCanvas& Canvas() override { return Canvas_; }
    TColor Pixel(int x, int y) const override { return FromRgb(Image_.pixel(x, y)); }

    const QImage& Image() const { return Image_; }

private:
    QImage Image_;
    QtCanvas Canvas_;
};

const QImage& ImageOf(const TBitmap& bitmap)
{
    return static_cast<const QtBitmap&>(bitmap).Image();
}

}  // namespace ui::qt

std::unique_ptr<TBitmap> ui::backend::CreateBitmap(int width, int height, TColor fill, int dpi)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    return std::make_unique<ui::qt::QtBitmap>(width, height, fill, dpi);
}
