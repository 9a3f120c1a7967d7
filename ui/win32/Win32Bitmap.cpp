#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "ui/BitmapBase.h"
#include "ui/win32/Win32Backend.h"

namespace ui::win32 {

namespace {

// GDI keeps coordinates to 27 bits; text that starts beyond this cannot
// reach any bitmap and is left out before GDI sees it.
constexpr std::int64_t kGdiSafe = 1 << 24;

RGBQUAD ToQuad(TColor rgb)
{
    RGBQUAD quad{};
    quad.rgbRed = RedOf(rgb);
    quad.rgbGreen = GreenOf(rgb);
    quad.rgbBlue = BlueOf(rgb);
    return quad;
}

}  // namespace

HBITMAP MakeDib(HDC dc, int width, int height, WORD bitCount, void** bits)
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
    HBITMAP made = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS, bits, nullptr, 0);
    if (made != nullptr && *bits == nullptr) {
        DeleteObject(made);
        made = nullptr;
    }
    return made;
}

// Two-colour pixels in a 1-bpp DIB section whose colour table holds the two
// slots, so that GDI shows it as it is; a 32-bpp DIB section once promoted.
// Either is selected into the bitmap's own memory DC, which the window
// blits from. Fills and lines write the DIB's memory directly (GDI would map
// any colour onto the two table entries by its own rule); text is GDI's,
// drawn on a 32-bpp scratch in a second memory DC.
class Win32Bitmap final : public BitmapBase {
public:
    Win32Bitmap(int width, int height, TColor fill, int dpi)
        : BitmapBase(width, height, static_cast<TColor>(ToColorRef(fill)), 0), Dpi_(dpi)
    {
        Dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        Mono_ = Dc_ != nullptr ? MakeDib(Dc_, width, height, 1, &bits) : nullptr;
        if (Mono_ == nullptr) {
            if (Dc_ != nullptr)
                DeleteDC(Dc_);
            CannotMake();
        }
        MonoBits_ = static_cast<std::uint8_t*>(bits);
        Old_ = SelectObject(Dc_, Mono_);
        SlotsChanged();
    }

    ~Win32Bitmap() override
    {
        SelectObject(Dc_, Old_);
        if (Mono_ != nullptr)
            DeleteObject(Mono_);
        if (FullDib_ != nullptr)
            DeleteObject(FullDib_);
        DeleteDC(Dc_);
        if (ScratchDc_ != nullptr) {
            SelectObject(ScratchDc_, ScratchOld_);
            DeleteDC(ScratchDc_);
        }
        if (Scratch_ != nullptr)
            DeleteObject(Scratch_);
        if (Font_ != nullptr)
            DeleteObject(Font_);
    }

    void Blit(HDC target, int x, int y, int width, int height, int fromX, int fromY) const
    {
        if (Stored() == Storage::TwoColour) {
            // GDI takes a DIB section's colours from its table; a monochrome
            // source without one would take the target's text (bit 0) and
            // background (bit 1) colours, set to the same here.
            SetTextColor(target, ToColorRef(SlotColour(0)));
            SetBkColor(target, ToColorRef(SlotColour(1)));
        }
        BitBlt(target, x, y, width, height, Dc_, fromX, fromY, SRCCOPY);
    }

protected:
    TColor Resolve(TColor color) const override { return static_cast<TColor>(ToColorRef(color)); }

    BitRows Bits() const override { return {MonoBits_, BitStride(std::max(Width(), 1))}; }

    void SlotsChanged() override
    {
        const RGBQUAD table[2] = {ToQuad(SlotColour(0)), ToQuad(SlotColour(1))};
        SetDIBColorTable(Dc_, 0, 2, table);
    }

    PixelRows MakeFullColour() override
    {
        void* bits = nullptr;
        FullDib_ = MakeDib(Dc_, Width(), Height(), 32, &bits);
        if (FullDib_ == nullptr)
            CannotMake();
        FullBits_ = static_cast<std::uint32_t*>(bits);
        return FullColour();
    }

    void DropBits() override
    {
        SelectObject(Dc_, FullDib_);
        DeleteObject(Mono_);
        Mono_ = nullptr;
        MonoBits_ = nullptr;
    }

    PixelRows FullColour() const override
    {
        return {FullBits_, static_cast<std::ptrdiff_t>(std::max(Width(), 1)) * 4};
    }

    void Settle() const override { GdiFlush(); }

    TRect TextBounds(TPoint at, const std::string& text, const TFont& font) override
    {
        if (std::llabs(at.X) >= kGdiSafe || std::llabs(at.Y) >= kGdiSafe || !MakeScratchDc())
            return {};
        SelectObject(ScratchDc_, Font(font));
        const std::wstring wide = Widen(text);
        SIZE cells{};
        GetTextExtentPoint32W(ScratchDc_, wide.data(), static_cast<int>(wide.size()), &cells);
        TEXTMETRICW metrics{};
        GetTextMetricsW(ScratchDc_, &metrics);
        // The character cells (a solid brush fills them) and room for glyphs
        // that overhang them on either side.
        const int side = metrics.tmMaxCharWidth + metrics.tmOverhang + 2;
        const int above = metrics.tmHeight / 2 + 2;
        return {at.X - side, at.Y - above, at.X + cells.cx + side,
                at.Y + std::max<int>(cells.cy, metrics.tmHeight) + above};
    }

    PixelRows TextScratch(int width, int height) override
    {
        if (ScratchWidth_ < width || ScratchHeight_ < height) {
            if (!MakeScratchDc())
                CannotMake();
            const int w = std::max(ScratchWidth_, width), h = std::max(ScratchHeight_, height);
            void* bits = nullptr;
            HBITMAP made = MakeDib(ScratchDc_, w, h, 32, &bits);
            if (made == nullptr)
                CannotMake();
            SelectObject(ScratchDc_, made);
            if (Scratch_ != nullptr)
                DeleteObject(Scratch_);
            Scratch_ = made;
            ScratchBits_ = static_cast<std::uint32_t*>(bits);
            ScratchWidth_ = w;
            ScratchHeight_ = h;
        }
        return {ScratchBits_, static_cast<std::ptrdiff_t>(ScratchWidth_) * 4};
    }

    void RenderText(TPoint at, const std::string& text, const TFont& font, TColor ink,
                  const TBrush& brush, int, int) override
    {
        const std::wstring wide = Widen(text);
        SelectObject(ScratchDc_, Font(font));
        SetTextAlign(ScratchDc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetTextColor(ScratchDc_, ToColorRef(ink));
        if (brush.Style == bsClear) {
            SetBkMode(ScratchDc_, TRANSPARENT);
        } else {
            SetBkMode(ScratchDc_, OPAQUE);
            SetBkColor(ScratchDc_, ToColorRef(brush.Color));
        }
        TextOutW(ScratchDc_, at.X, at.Y, wide.data(), static_cast<int>(wide.size()));
        GdiFlush();
    }

    std::int64_t TextAdvance(const std::string& text, const TFont& font) override
    {
        if (!MakeScratchDc())
            return 0;
        SelectObject(ScratchDc_, Font(font));
        const std::wstring wide = Widen(text);
        SIZE cells{};
        GetTextExtentPoint32W(ScratchDc_, wide.data(), static_cast<int>(wide.size()), &cells);
        return std::int64_t{cells.cx} * 64;
    }

private:
    int Dpi_;
    HDC Dc_ = nullptr;
    HBITMAP Mono_ = nullptr;
    std::uint8_t* MonoBits_ = nullptr;
    HBITMAP FullDib_ = nullptr;
    std::uint32_t* FullBits_ = nullptr;
    HGDIOBJ Old_ = nullptr;

    HDC ScratchDc_ = nullptr;
    HGDIOBJ ScratchOld_ = nullptr;
    HBITMAP Scratch_ = nullptr;
    std::uint32_t* ScratchBits_ = nullptr;
    int ScratchWidth_ = 0;
    int ScratchHeight_ = 0;

    HFONT Font_ = nullptr;
    TFont MadeFont_;

    bool MakeScratchDc()
    {
        if (ScratchDc_ == nullptr) {
            ScratchDc_ = CreateCompatibleDC(nullptr);
            if (ScratchDc_ != nullptr)
                ScratchOld_ = GetCurrentObject(ScratchDc_, OBJ_BITMAP);
        }
        return ScratchDc_ != nullptr;
    }

    // Made again only when the font changes: a row of labels in one font
    // makes it once.
    HFONT Font(const TFont& font)
    {
        if (Font_ == nullptr || !(font.Name == MadeFont_.Name && font.Size == MadeFont_.Size &&
                                  font.Pitch == MadeFont_.Pitch)) {
            // A negative height asks for the character height in pixels:
            // points at the bitmap's DPI. Crisp glyphs, as a classic screen
            // font draws and as the Qt backend asks: a label then adds no
            // colour of its own, and the strip keeps one bit per pixel at
            // every DPI (Wine smooths larger sizes otherwise).
            const int pitch = font.Pitch == fpFixed      ? FIXED_PITCH
                              : font.Pitch == fpVariable ? VARIABLE_PITCH
                                                         : DEFAULT_PITCH;
            HFONT made = CreateFontW(-MulDiv(font.Size, Dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     NONANTIALIASED_QUALITY, static_cast<DWORD>(pitch | FF_DONTCARE),
                                     Widen(font.Name).c_str());
            if (made == nullptr)
                throw std::runtime_error("cannot make the font '" + font.Name + "'");
            if (ScratchDc_ != nullptr)
                SelectObject(ScratchDc_, GetStockObject(SYSTEM_FONT));
            if (Font_ != nullptr)
                DeleteObject(Font_);
            Font_ = made;
            MadeFont_ = font;
        }
        return Font_;
    }
};

void BlitBitmap(HDC target, int x, int y, int width, int height, const TBitmap& bitmap, int fromX,
                int fromY)
{
    static_cast<const Win32Bitmap&>(bitmap).Blit(target, x, y, width, height, fromX, fromY);
}

}  // namespace ui::win32

std::unique_ptr<TBitmap> ui::backend::CreateBitmap(int width, int height, TColor fill, int dpi)
{
    return std::make_unique<ui::win32::Win32Bitmap>(width, height, fill, dpi);
}
