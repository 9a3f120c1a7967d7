#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
        // One pixel per step along the longer axis, from the start up to but
        // not including the end, each on the true line rounded to the
        // nearest pixel. Only the steps that fall inside the bitmap are
        // visited, and the arithmetic is wide enough for any 32-bit ends:
        // QPainter's own rasteriser neither keeps to these pixels nor copes
        // with coordinates far outside the image.
        const std::int64_t dx = std::int64_t{to.X} - from.X;
        const std::int64_t dy = std::int64_t{to.Y} - from.Y;
        if (dx == 0 && dy == 0)
            return;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
        const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const std::int64_t major0 = xMajor ? from.X : from.Y;
        const std::int64_t minor0 = xMajor ? from.Y : from.X;
        const std::int64_t minorTotal = xMajor ? dy : dx;
        const std::int64_t majorLimit = xMajor ? Image_.width() : Image_.height();
        const std::int64_t minorLimit = xMajor ? Image_.height() : Image_.width();

        std::int64_t first = 0, last = n - 1;  // steps, inclusive
        if (majorStep > 0) {
            first = std::max(first, -major0);
            last = std::min(last, majorLimit - 1 - major0);
        } else {
            first = std::max(first, major0 - (majorLimit - 1));
            last = std::min(last, major0);
        }
        const QRgb rgb = ToRgb(color);
        for (std::int64_t k = first; k <= last; ++k) {
            // Nearest pixel to k * minorTotal / n, halves rounded up.
            const __int128 num = static_cast<__int128>(2 * k) * minorTotal + n;
            const __int128 den = static_cast<__int128>(2) * n;
            const __int128 quotient = num / den - ((num % den != 0 && num < 0) ? 1 : 0);
            const __int128 minor = minor0 + quotient;
            if (minor < 0 || minor >= minorLimit)
                continue;
            const int major = static_cast<int>(major0 + k * majorStep);
            const int x = xMajor ? major : static_cast<int>(minor);
            const int y = xMajor ? static_cast<int>(minor) : major;
            reinterpret_cast<QRgb*>(Image_.scanLine(y))[x] = rgb;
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
