#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/mman.h>

#include "ui/Backend.h"
#include "ui/qt/QtBackend.h"

namespace ui::qt {

namespace {

// The strip bitmap is tens of megabytes, made once and written at once. The
// first write to each 4 KiB page of fresh memory costs the process a page
// fault, and at this size the faults cost far more than the drawing (on
// virtual machines most of all). Memory aligned to, and advised for, the
// system's 2 MiB transparent huge pages takes one fault per 2 MiB instead.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Wide enough for the product of two 33-bit line extents. Both compilers
// this backend is built with have it, though the language does not.
__extension__ typedef __int128 Wide;

void Unmap(void* info)
{
    const auto* mapping = static_cast<std::pair<void*, std::size_t>*>(info);
    munmap(mapping->first, mapping->second);
    delete mapping;
}

QImage MakeImage(int width, int height)
{
    const auto bytesPerLine = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (bytes < kHugePage)
        return QImage(width, height, QImage::Format_RGB32);
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // Map one huge page more than needed and give back what lies outside
    // the aligned part.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    auto* base = static_cast<std::uint8_t*>(mapped);
    // Stepped to the boundary from the mapping's own pointer rather than made
    // from an integer, so the compiler still knows where it points.
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(base) % kHugePage;
    std::uint8_t* aligned = base + (misalignment == 0 ? 0 : kHugePage - misalignment);
    if (aligned != base)
        munmap(base, static_cast<std::size_t>(aligned - base));
    if (const std::size_t tail = static_cast<std::size_t>(base + length + kHugePage - aligned) - length)
        munmap(aligned + length, tail);
    // Only advice: without huge pages the memory is still good.
    madvise(aligned, length, MADV_HUGEPAGE);
    auto* mapping = new std::pair<void*, std::size_t>(aligned, length);
    QImage image(aligned, width, height, static_cast<qsizetype>(bytesPerLine),
                 QImage::Format_RGB32, Unmap, mapping);
    if (image.isNull())
        Unmap(mapping);
    return image;
}

// A bitmap's pixels. A fresh bitmap is all one colour, and the first thing
// drawn on it is usually a fill of the whole of it (the ruler's is): until
// something else needs the pixels, that colour is only remembered, so the
// memory is written once, by the last whole fill, and not twice.
struct Pixels {
    QImage Image;
    std::optional<QRgb> Pending;
    // Text is drawn label after label with the same font: one painter
    // serves the run and ends before the pixels are used any other way.
    std::unique_ptr<QPainter> Painter;

    // The pixels must be real from here on.
    QImage& Real()
    {
        Painter.reset();
        if (Pending) {
            Image.fill(*Pending);
            Pending.reset();
        }
        return Image;
    }
};

// Row addresses of an image being written, looked up once: QImage's own
// per-row access checks for sharing on every call, which on a 172-pixel
// column costs more than the writing.
class Rows {
public:
    explicit Rows(QImage& image)
        : First_(image.bits()), Stride_(static_cast<std::ptrdiff_t>(image.bytesPerLine()))
    {
    }
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(First_ + y * Stride_); }

private:
    std::uint8_t* First_;
    std::ptrdiff_t Stride_;
};

// Draws straight into the image's pixels for fills and straight lines, the
// bulk of what is drawn, and through QPainter for text and slanted lines.
class QtCanvas final : public TCanvas {
public:
    QtCanvas(Pixels& pixels, int dpi) : Pixels_(pixels), Dpi_(dpi) {}

protected:
    void DoFillRect(const TRect& rect, TColor color) override
    {
        const TRect r = Intersect(rect, Bounds());
        if (r.IsEmpty())
            return;
        const QRgb rgb = ToRgb(color);
        if (r == Bounds()) {
            Pixels_.Painter.reset();
            Pixels_.Pending = rgb;
            return;
        }
        const Rows rows(Pixels_.Real());
        for (int y = r.Top; y < r.Bottom; ++y)
            std::fill(rows[y] + r.Left, rows[y] + r.Right, rgb);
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
        QImage& image = Pixels_.Real();
        const std::int64_t majorLimit = xMajor ? image.width() : image.height();
        const std::int64_t minorLimit = xMajor ? image.height() : image.width();

        std::int64_t first = 0, last = n - 1;  // steps, inclusive
        if (majorStep > 0) {
            first = std::max(first, -major0);
            last = std::min(last, majorLimit - 1 - major0);
        } else {
            first = std::max(first, major0 - (majorLimit - 1));
            last = std::min(last, major0);
        }
        const QRgb rgb = ToRgb(color);
        if (minorTotal == 0) {
            // A horizontal or vertical line, the ruler's every line: each
            // step lands on the start's own row or column, so the steps are
            // one plain run, with no division per pixel.
            if (minor0 < 0 || minor0 >= minorLimit || first > last)
                return;
            const std::int64_t a = major0 + first * majorStep, b = major0 + last * majorStep;
            const int low = static_cast<int>(std::min(a, b)), high = static_cast<int>(std::max(a, b));
            const Rows rows(image);
            if (xMajor) {
                QRgb* row = rows[static_cast<int>(minor0)];
                std::fill(row + low, row + high + 1, rgb);
            } else {
                for (int y = low; y <= high; ++y)
                    rows[y][minor0] = rgb;
            }
            return;
        }
        const Rows rows(image);
        for (std::int64_t k = first; k <= last; ++k) {
            // Nearest pixel to k * minorTotal / n, halves rounded up.
            const Wide num = static_cast<Wide>(2 * k) * minorTotal + n;
            const Wide den = static_cast<Wide>(2) * n;
            const Wide quotient = num / den - ((num % den != 0 && num < 0) ? 1 : 0);
            const Wide minor = minor0 + quotient;
            if (minor < 0 || minor >= minorLimit)
                continue;
            const int major = static_cast<int>(major0 + k * majorStep);
            const int x = xMajor ? major : static_cast<int>(minor);
            const int y = xMajor ? static_cast<int>(minor) : major;
            rows[y][x] = rgb;
        }
    }

    void DoTextOut(TPoint at, const std::string& text) override
    {
        if (!Made_ || !(Made_->Font == Font)) {
            // Resolving a font is the costly part of a label; a row of labels
            // in one font resolves it once.
            QFont font(QString::fromStdString(Font.Name));
            // Points to pixels at the bitmap's DPI, as a character height.
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.Size * Dpi_ / 72.0))));
            font.setFixedPitch(Font.Pitch == fpFixed);
            if (Font.Pitch == fpFixed)
                font.setStyleHint(QFont::TypeWriter);
            // Crisp, single-colour glyphs at their plain advances, without
            // kerning or ligatures, as a classic screen font draws; shaping
            // every label would also cost a third of their drawing.
            font.setStyleStrategy(
                QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
            Made_.emplace(MadeFont{Font, font, QFontMetrics(font)});
            Pixels_.Painter.reset();
        }
        QImage& image = Pixels_.Real();
        if (!Pixels_.Painter) {
            Pixels_.Painter = std::make_unique<QPainter>(&image);
            Pixels_.Painter->setFont(Made_->QtFont);
        }
        QPainter& painter = *Pixels_.Painter;
        const QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const QFontMetrics& metrics = Made_->Metrics;
        if (Brush.Style != bsClear)
            painter.fillRect(at.X, at.Y, metrics.horizontalAdvance(label), metrics.height(),
                             ToQColor(Brush.Color));
        painter.setPen(ToQColor(Font.Color));
        painter.drawText(at.X, at.Y + metrics.ascent(), label);
    }

private:
    struct MadeFont {
        TFont Font;
        QFont QtFont;
        QFontMetrics Metrics;
    };
    Pixels& Pixels_;
    int Dpi_;
    std::optional<MadeFont> Made_;

    TRect Bounds() const { return {0, 0, Pixels_.Image.width(), Pixels_.Image.height()}; }
};

}  // namespace

class QtBitmap final : public TBitmap {
public:
    QtBitmap(int width, int height, TColor fill, int dpi)
        : Pixels_{MakeImage(width, height), std::nullopt, nullptr}, Canvas_(Pixels_, dpi)
    {
        if (Pixels_.Image.isNull() && width > 0 && height > 0)
            throw std::runtime_error("Out of memory: cannot make a " + std::to_string(width) +
                                     " x " + std::to_string(height) + " bitmap");
        Pixels_.Pending = ToRgb(fill);
    }

    ~QtBitmap() override { Pixels_.Painter.reset(); }

    int Width() const override { return Pixels_.Image.width(); }
    int Height() const override { return Pixels_.Image.height(); }
    TCanvas& Canvas() override { return Canvas_; }
    TColor Pixel(int x, int y) const override
    {
        if (Pixels_.Pending)
            return FromRgb(*Pixels_.Pending);
        Pixels_.Painter.reset();
        return FromRgb(Pixels_.Image.pixel(x, y));
    }

    const QImage& Image() const { return Pixels_.Real(); }

private:
    mutable Pixels Pixels_;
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
