#include "ui/win32/Win32Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "ui/BitmapLimit.h"
#include "ui/Driver.h"

namespace ui::win32 {

namespace {

RGBQUAD ToQuad(TColor rgb)
{
    RGBQUAD quad{};
    quad.rgbRed = RedOf(rgb);
    quad.rgbGreen = GreenOf(rgb);
    quad.rgbBlue = BlueOf(rgb);
    return quad;
}

}  // namespace

GdiObject MakeDib(HDC dc, int width, int height, WORD bitCount, void** bits)
{
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colours[2];
    } info{};
    info.Header.biSize = sizeof info.Header;
    // A DIB cannot be empty; an empty bitmap keeps one hidden pixel.
    info.Header.biWidth = std::max(width, 1);
    info.Header.biHeight = -std::max(height, 1);
    info.Header.biPlanes = 1;
    info.Header.biBitCount = bitCount;
    info.Header.biCompression = BI_RGB;
    info.Header.biClrUsed = bitCount == 1 ? 2 : 0;
    *bits = nullptr;
    GdiObject made(CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    bits, nullptr, 0));
    if (*bits == nullptr)
        made.Reset();
    return made;
}

// Two-colour pixels in a 1-bpp DIB section whose colour table holds the two
// slots, so that GDI shows it as it is; a 32-bpp DIB section once promoted.
// Either is selected into the store's own memory DC, which the window blits
// from. The bitmap writes the DIB's memory directly (GDI would map any
// colour onto the two table entries by its own rule).
class Win32PixelStore final : public PixelStore {
public:
    Win32PixelStore() { MadeObjects<Win32PixelStore>::Add(*this); }
    ~Win32PixelStore() override { MadeObjects<Win32PixelStore>::Remove(*this); }
    Win32PixelStore(const Win32PixelStore&) = delete;
    Win32PixelStore& operator=(const Win32PixelStore&) = delete;

    void Blit(HDC target, int x, int y, int width, int height, int fromX, int fromY) const
    {
        if (Mono_.Get() != nullptr) {
            // GDI takes a DIB section's colours from its table; a monochrome
            // source without one would take the target's text (bit 0) and
            // background (bit 1) colours, set to the same here.
            SetTextColor(target, ToColorRef(Slots_[0]));
            SetBkColor(target, ToColorRef(Slots_[1]));
        }
        BitBlt(target, x, y, width, height, Dc_.Get(), fromX, fromY, SRCCOPY);
    }

    TColor Resolve(TColor color) const override { return static_cast<TColor>(ToColorRef(color)); }
    PixelFormat Format() const override { return {0}; }

    BitRows MakeTwoColour(int width, int height) override
    {
        void* bits = nullptr;
        if (Dc_.Make())
            Mono_ = MakeDib(Dc_.Get(), width, height, 1, &bits);
        if (Mono_.Get() == nullptr)
            CannotMakeBitmap(width, height);
        SelectObject(Dc_.Get(), Mono_.Get());
        return {static_cast<std::uint8_t*>(bits), BitStride(std::max(width, 1))};
    }

    void SlotsChanged(TColor slot0, TColor slot1) override
    {
        Slots_[0] = slot0;
        Slots_[1] = slot1;
        const RGBQUAD table[2] = {ToQuad(slot0), ToQuad(slot1)};
        SetDIBColorTable(Dc_.Get(), 0, 2, table);
    }

    PixelRows MakeFullColour(int width, int height) override
    {
        void* bits = nullptr;
        FullDib_ = MakeDib(Dc_.Get(), width, height, 32, &bits);
        if (FullDib_.Get() == nullptr)
            CannotMakeBitmap(width, height);
        return {static_cast<std::uint32_t*>(bits),
                static_cast<std::ptrdiff_t>(std::max(width, 1)) * 4};
    }

    void DropBits() override
    {
        SelectObject(Dc_.Get(), FullDib_.Get());
        Mono_.Reset();
    }

    void Settle() const override { GdiFlush(); }

private:
    // The bitmaps before the DC they are selected into, which goes first.
    GdiObject Mono_;
    GdiObject FullDib_;
    MemoryDc Dc_;
    TColor Slots_[2] = {};
};

// GDI's text, drawn on a 32-bpp scratch in a memory DC of its own.
class Win32TextRenderer final : public TextRenderer {
public:
    TRect Bounds(TPoint at, const std::string& text, const TFont& font) override
    {
        if (!ScratchDc_.Make())
            return {};
        SelectObject(ScratchDc_.Get(), Font(font));
        const std::wstring wide = Widen(text);
        SIZE cells{};
        GetTextExtentPoint32W(ScratchDc_.Get(), wide.data(), static_cast<int>(wide.size()), &cells);
        TEXTMETRICW metrics{};
        GetTextMetricsW(ScratchDc_.Get(), &metrics);
        // The character cells (a solid brush fills them) and room for glyphs
        // that overhang them on either side.
        const int side = metrics.tmMaxCharWidth + metrics.tmOverhang + 2;
        const int above = metrics.tmHeight / 2 + 2;
        return {at.X - side, at.Y - above, at.X + cells.cx + side,
                at.Y + std::max<int>(cells.cy, metrics.tmHeight) + above};
    }

    PixelRows Scratch(int width, int height) override
    {
        if (ScratchWidth_ < width || ScratchHeight_ < height) {
            if (!ScratchDc_.Make())
                throw NoScratch{};
            const int w = std::max(ScratchWidth_, width), h = std::max(ScratchHeight_, height);
            void* bits = nullptr;
            GdiObject made = MakeDib(ScratchDc_.Get(), w, h, 32, &bits);
            if (made.Get() == nullptr)
                throw NoScratch{};
            SelectObject(ScratchDc_.Get(), made.Get());
            Scratch_ = std::move(made);
            ScratchBits_ = static_cast<std::uint32_t*>(bits);
            ScratchWidth_ = w;
            ScratchHeight_ = h;
        }
        return {ScratchBits_, static_cast<std::ptrdiff_t>(ScratchWidth_) * 4};
    }

    void Render(TPoint at, const std::string& text, const TFont& font, TColor ink,
                const TBrush& brush) override
    {
        const std::wstring wide = Widen(text);
        SelectObject(ScratchDc_.Get(), Font(font));
        SetTextAlign(ScratchDc_.Get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetTextColor(ScratchDc_.Get(), ToColorRef(ink));
        if (brush.Style == bsClear) {
            SetBkMode(ScratchDc_.Get(), TRANSPARENT);
        } else {
            SetBkMode(ScratchDc_.Get(), OPAQUE);
            SetBkColor(ScratchDc_.Get(), ToColorRef(brush.Color));
        }
        TextOutW(ScratchDc_.Get(), at.X, at.Y, wide.data(), static_cast<int>(wide.size()));
        GdiFlush();
    }

    std::int64_t Advance(const std::string& text, const TFont& font) override
    {
        if (!ScratchDc_.Make())
            return 0;
        SelectObject(ScratchDc_.Get(), Font(font));
        const std::wstring wide = Widen(text);
        SIZE cells{};
        GetTextExtentPoint32W(ScratchDc_.Get(), wide.data(), static_cast<int>(wide.size()), &cells);
        return std::int64_t{cells.cx} * 64;
    }

private:
    // The font and the scratch before the DC they are selected into, which
    // goes first.
    GdiObject Font_;
    TFont MadeFont_;
    GdiObject Scratch_;
    std::uint32_t* ScratchBits_ = nullptr;
    int ScratchWidth_ = 0;
    int ScratchHeight_ = 0;
    MemoryDc ScratchDc_;

    // Made again only when the font changes: a row of labels in one font
    // makes it once.
    HFONT Font(const TFont& font)
    {
        if (Font_.Get() == nullptr || !SameFace(MadeFont_, font)) {
            // A negative height asks for the character height in pixels:
            // points at the bitmap's own density. Crisp glyphs, as a classic
            // screen font draws: a label then adds no colour of its own, so
            // the strip keeps one bit per pixel in any font, and numbers can
            // be put together from their digits (ui/DigitGlyphs.h).
            const int pitch = font.Pitch == fpFixed      ? FIXED_PITCH
                              : font.Pitch == fpVariable ? VARIABLE_PITCH
                                                         : DEFAULT_PITCH;
            HFONT made = CreateFontW(
                -MulDiv(font.Size, kBitmapDpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                static_cast<DWORD>(pitch | FF_DONTCARE), Widen(font.Name).c_str());
            if (made == nullptr)
                throw std::runtime_error("cannot make the font '" + font.Name + "'");
            // The old font is let go of before it is deleted.
            if (ScratchDc_.Get() != nullptr)
                SelectObject(ScratchDc_.Get(), GetStockObject(SYSTEM_FONT));
            Font_.Reset(made);
            MadeFont_ = font;
        }
        return static_cast<HFONT>(Font_.Get());
    }
};

void BlitBitmap(HDC target, int x, int y, int width, int height, const TBitmap& bitmap, int fromX,
                int fromY)
{
    // A bitmap another backend made has nothing here to show.
    if (const Win32PixelStore* store = MadeObjects<Win32PixelStore>::Find(bitmap.Store()))
        store->Blit(target, x, y, width, height, fromX, fromY);
}

std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TColor fill)
{
    return std::make_unique<TBitmap>(width, height, fill, std::make_unique<Win32PixelStore>(),
                                     std::make_unique<Win32TextRenderer>());
}

}  // namespace ui::win32
