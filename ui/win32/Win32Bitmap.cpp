#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "ui/win32/Win32Backend.h"

namespace ui::win32 {

namespace {

// GDI keeps coordinates to 27 bits; anything beyond is clipped here first.
constexpr std::int64_t kGdiSafe = 1 << 24;

bool GdiSafe(TPoint p)
{
    return std::llabs(p.X) < kGdiSafe && std::llabs(p.Y) < kGdiSafe;
}

// GDI objects of the canvas, made again only when their colour or font
// changes.
class GdiObjects {
public:
    ~GdiObjects()
    {
        if (Brush_ != nullptr) DeleteObject(Brush_);
        if (Pen_ != nullptr) DeleteObject(Pen_);
        if (Font_ != nullptr) DeleteObject(Font_);
    }

    HBRUSH Brush(TColor color)
    {
        if (Brush_ == nullptr || color != BrushColor_) {
            if (Brush_ != nullptr) DeleteObject(Brush_);
            Brush_ = CreateSolidBrush(ToColorRef(color));
            BrushColor_ = color;
        }
        return Brush_;
    }

    HPEN Pen(TColor color)
    {
        if (Pen_ == nullptr || color != PenColor_) {
            HPEN made = CreatePen(PS_SOLID, 1, ToColorRef(color));
            if (made == nullptr)
                throw std::runtime_error("cannot make a pen");
            if (Pen_ != nullptr) DeleteObject(Pen_);
            Pen_ = made;
            PenColor_ = color;
        }
        return Pen_;
    }

    HFONT Font(const TFont& font, int dpi)
    {
        if (Font_ == nullptr || !(font.Name == FontName_ && font.Size == FontSize_ &&
                                  font.Pitch == FontPitch_)) {
            // A negative height asks for the character height in pixels:
            // points at the bitmap's DPI.
            const int pitch = font.Pitch == fpFixed      ? FIXED_PITCH
                              : font.Pitch == fpVariable ? VARIABLE_PITCH
                                                         : DEFAULT_PITCH;
            HFONT made = CreateFontW(-MulDiv(font.Size, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, pitch | FF_DONTCARE,
                                     Widen(font.Name).c_str());
            if (made == nullptr)
                throw std::runtime_error("cannot make the font '" + font.Name + "'");
            if (Font_ != nullptr) DeleteObject(Font_);
            Font_ = made;
            FontName_ = font.Name;
            FontSize_ = font.Size;
            FontPitch_ = font.Pitch;
        }
        return Font_;
    }

private:
    HBRUSH Brush_ = nullptr;
    TColor BrushColor_ = 0;
    HPEN Pen_ = nullptr;
    TColor PenColor_ = 0;
    HFONT Font_ = nullptr;
    std::string FontName_;
    int FontSize_ = 0;
    TFontPitch FontPitch_ = fpDefault;
};

}  // namespace

// A 32-bit top-down DIB section selected into its own memory DC: GDI draws
// on it, and the window blits from it.
class Win32Bitmap final : public TBitmap, private TCanvas {
public:
    Win32Bitmap(int width, int height, TColor fill, int dpi)
        : Width_(width), Height_(height), Dpi_(dpi)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        // A DIB cannot be empty; an empty TBitmap keeps one hidden pixel.
        info.bmiHeader.biWidth = std::max(width, 1);
        info.bmiHeader.biHeight = -std::max(height, 1);  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        Dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        Bitmap_ = Dc_ != nullptr
                      ? CreateDIBSection(Dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                      : nullptr;
        if (Bitmap_ == nullptr || bits == nullptr) {
            if (Dc_ != nullptr) DeleteDC(Dc_);
            throw std::runtime_error("Out of memory: cannot make a " + std::to_string(width) +
                                     " x " + std::to_string(height) + " bitmap");
        }
        Bits_ = static_cast<DWORD*>(bits);
        Old_ = SelectObject(Dc_, Bitmap_);
        Pending_ = fill;
    }

    ~Win32Bitmap() override
    {
        SelectObject(Dc_, Old_);
        DeleteObject(Bitmap_);
        DeleteDC(Dc_);
    }

    int Width() const override { return Width_; }
    int Height() const override { return Height_; }
    ::TCanvas& Canvas() override { return *this; }

    TColor Pixel(int x, int y) const override
    {
        Realize();
        GdiFlush();  // drawing may still be queued
        return FromDibPixel(Bits_[static_cast<std::size_t>(y) * std::max(Width_, 1) + x]);
    }

    // For copying out: the pixels are real by then.
    HDC Dc() const
    {
        Realize();
        return Dc_;
    }

protected:
    void DoFillRect(const TRect& rect, TColor color) override
    {
        const TRect r = Intersect(rect, Bounds());
        if (r.IsEmpty())
            return;
        if (Pending_ && r == Bounds()) {
            Pending_ = color;
            return;
        }
        Realize();
        const RECT native{r.Left, r.Top, r.Right, r.Bottom};
        ::FillRect(Dc_, &native, Objects_.Brush(color));
    }

    void DoLine(TPoint from, TPoint to, TColor color) override
    {
        Realize();
        if (from.Y == to.Y)
            Straight(from.X, to.X, from.Y, true, color);
        else if (from.X == to.X)
            Straight(from.Y, to.Y, from.X, false, color);
        else if (GdiSafe(from) && GdiSafe(to))
            GdiLine(from, to, color);
        else
            FarSlopedLine(from, to, color);
    }

    void DoTextOut(TPoint at, const std::string& text) override
    {
        // Text that starts this far away cannot reach the bitmap.
        if (!GdiSafe(at) || text.empty())
            return;
        Realize();
        const std::wstring wide = Widen(text);
        HGDIOBJ oldFont = SelectObject(Dc_, Objects_.Font(TCanvas::Font, Dpi_));
        SetTextAlign(Dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetTextColor(Dc_, ToColorRef(TCanvas::Font.Color));
        if (Brush.Style == bsClear) {
            SetBkMode(Dc_, TRANSPARENT);
        } else {
            SetBkMode(Dc_, OPAQUE);
            SetBkColor(Dc_, ToColorRef(Brush.Color));
        }
        TextOutW(Dc_, at.X, at.Y, wide.data(), static_cast<int>(wide.size()));
        SelectObject(Dc_, oldFont);
    }

private:
    int Width_;
    int Height_;
    int Dpi_;
    HDC Dc_ = nullptr;
    HBITMAP Bitmap_ = nullptr;
    HGDIOBJ Old_ = nullptr;
    DWORD* Bits_ = nullptr;
    GdiObjects Objects_;
    // A fresh bitmap is all one colour, and the first thing drawn on it is
    // usually a fill of the whole of it (the ruler's is): until the pixels
    // are needed, that colour is only remembered, so the memory is written
    // once, not twice.
    mutable std::optional<TColor> Pending_;

    void Realize() const
    {
        if (!Pending_)
            return;
        std::fill(Bits_, Bits_ + static_cast<std::size_t>(std::max(Width_, 1)) * std::max(Height_, 1),
                  ToDibPixel(*Pending_));
        Pending_.reset();
    }

    TRect Bounds() const { return {0, 0, Width_, Height_}; }

    void GdiLine(TPoint from, TPoint to, TColor color)
    {
        HGDIOBJ oldPen = SelectObject(Dc_, Objects_.Pen(color));
        ::MoveToEx(Dc_, from.X, from.Y, nullptr);
        ::LineTo(Dc_, to.X, to.Y);  // GDI leaves out the end pixel itself
        SelectObject(Dc_, oldPen);
    }

    // A horizontal (or vertical) line from a to b at `at`, cut to the
    // bitmap in 64-bit arithmetic and drawn in its own direction.
    void Straight(std::int64_t a, std::int64_t b, std::int64_t at, bool horizontal, TColor color)
    {
        const std::int64_t across = horizontal ? Height_ : Width_;
        const std::int64_t along = horizontal ? Width_ : Height_;
        if (at < 0 || at >= across)
            return;
        // The pixels drawn: [a, b) forwards, (b, a] backwards.
        const bool forwards = b > a;
        std::int64_t first = forwards ? a : b + 1;
        std::int64_t last = forwards ? b : a + 1;  // exclusive
        first = std::max<std::int64_t>(first, 0);
        last = std::min<std::int64_t>(last, along);
        if (first >= last)
            return;
        const int start = static_cast<int>(forwards ? first : last - 1);
        const int end = static_cast<int>(forwards ? last : first - 1);
        const int line = static_cast<int>(at);
        GdiLine(horizontal ? TPoint{start, line} : TPoint{line, start},
                horizontal ? TPoint{end, line} : TPoint{line, end}, color);
    }

    // A sloped line with ends beyond GDI's reach: keep the steps along the
    // longer axis that can touch the bitmap (with a pixel to spare) and hand
    // GDI the same line between two points on it. Along the kept steps the
    // shorter axis moves no more than the longer one, so both ends stay near.
    void FarSlopedLine(TPoint from, TPoint to, TColor color)
    {
        const std::int64_t dx = std::int64_t{to.X} - from.X;
        const std::int64_t dy = std::int64_t{to.Y} - from.Y;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
        const std::int64_t majorStart = xMajor ? from.X : from.Y;
        const std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const std::int64_t minorStart = xMajor ? from.Y : from.X;
        const std::int64_t minorTotal = xMajor ? dy : dx;
        const std::int64_t majorLimit = xMajor ? Width_ : Height_;
        const std::int64_t minorLimit = xMajor ? Height_ : Width_;

        // Steps k in [lo, hi) whose major coordinate lies in [-1, limit].
        const std::int64_t a = majorStep > 0 ? -1 - majorStart : majorStart - majorLimit;
        const std::int64_t b = majorStep > 0 ? majorLimit - majorStart : majorStart + 1;
        const std::int64_t lo = std::max<std::int64_t>(0, a);
        const std::int64_t hi = std::min<std::int64_t>(n, b + 1);
        if (lo >= hi)
            return;
        // The minor coordinate at step k, rounded to the nearest pixel (exact
        // for 45-degree lines). k and |minorTotal| are below 2^32, so their
        // product fits in 64 unsigned bits.
        auto minorAt = [&](std::int64_t k) {
            const std::uint64_t product =
                static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(std::llabs(minorTotal));
            const std::uint64_t un = static_cast<std::uint64_t>(n);
            std::uint64_t q = product / un;
            if (2 * (product % un) >= un)
                ++q;
            return minorTotal >= 0 ? minorStart + static_cast<std::int64_t>(q)
                                   : minorStart - static_cast<std::int64_t>(q);
        };
        const std::int64_t minorLo = minorAt(lo);
        const std::int64_t minorHi = minorAt(hi);
        if ((minorLo < 0 && minorHi < 0) || (minorLo >= minorLimit && minorHi >= minorLimit))
            return;
        auto point = [&](std::int64_t k, std::int64_t minor) {
            const std::int64_t major = majorStart + k * majorStep;
            return xMajor ? TPoint{static_cast<std::int32_t>(major), static_cast<std::int32_t>(minor)}
                          : TPoint{static_cast<std::int32_t>(minor), static_cast<std::int32_t>(major)};
        };
        const TPoint start = point(lo, minorLo);
        const TPoint end = point(hi, minorHi);
        if (GdiSafe(start) && GdiSafe(end))
            GdiLine(start, end, color);
    }
};

HDC DcOf(const TBitmap& bitmap)
{
    return static_cast<const Win32Bitmap&>(bitmap).Dc();
}

}  // namespace ui::win32

std::unique_ptr<TBitmap> ui::backend::CreateBitmap(int width, int height, TColor fill, int dpi)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    return std::make_unique<ui::win32::Win32Bitmap>(width, height, fill, dpi);
}
