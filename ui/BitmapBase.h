// What every backend's bitmap shares: how its pixels are stored, and all of
// its drawing but the text.
//
// A bitmap that holds at most two colours (the blank bitmap's colour counts)
// keeps one bit per pixel: a bit names one of two colour slots. The strip is
// two colours, cream and black, so it takes 1/32 of the memory of a 32-bit
// raster, and a fresh one costs no writing at all: all-zero memory is all
// slot 0. The first time a third colour is drawn, the bitmap is promoted,
// once and exactly, to 32 bits per pixel, before that colour touches it.
// Pixel() and every blit show the same pixels in both forms.
//
// Fills and lines are written here, on both storages, lines through the one
// stepper (ruler/Line.h). Text is the toolkit's: the backend draws it onto a
// small 32-bit scratch that first receives the bitmap's own pixels under
// the text, so whatever the toolkit does there (antialiasing included) is
// what it would have done on the bitmap itself; the scratch is then written
// back, as bits while it holds only the two slot colours, or after a
// promotion when it does not. Numbers are the exception, while the toolkit
// is seen to set digits side by side: their bits are written from each
// digit's pixels, drawn once (see DigitGlyphs in the source).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/Bitmap.h"

namespace ui {

// Rows of one bit per pixel, the leftmost pixel in a byte's highest bit (the
// layout of a 1-bpp DIB and of QImage::Format_Mono). A set bit is slot 1.
struct BitRows {
    std::uint8_t* First = nullptr;
    std::ptrdiff_t Stride = 0;  // bytes from one row to the next
};

// Rows of 32-bit pixels, 0x??RRGGBB: blue in the low byte, the top byte
// whatever the backend's format keeps there.
struct PixelRows {
    std::uint32_t* First = nullptr;
    std::ptrdiff_t Stride = 0;  // bytes from one row to the next

    std::uint32_t* Row(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(First) +
                                                y * Stride);
    }
};

// Bytes per row of a two-colour bitmap: whole 32-bit words, as DIBs have it.
std::ptrdiff_t BitStride(int width);

// Writes `rect` of a two-colour raster as 32-bit pixels, slot 0 as `pixel0`
// and slot 1 as `pixel1`, to `to` (whose row 0, column 0 receives the
// rectangle's top-left pixel). The rectangle may start at any bit.
void ExpandBits(const BitRows& from, const TRect& rect, std::uint32_t pixel0,
                std::uint32_t pixel1, const PixelRows& to);

class BitmapBase : public TBitmap, private TCanvas {
public:
    enum class Storage { TwoColour, FullColour };

    ~BitmapBase() override;

    int Width() const final { return Width_; }
    int Height() const final { return Height_; }
    ::TCanvas& Canvas() final { return *this; }
    TColor Pixel(int x, int y) const final;

    Storage Stored() const { return Full_ ? Storage::FullColour : Storage::TwoColour; }
    // The bytes the pixels take now.
    std::size_t StorageBytes() const;
    // The colour of each slot while two-colour (slot 1 is slot 0's colour
    // while only one colour has been drawn).
    TColor SlotColour(int slot) const { return Slots_[slot]; }

protected:
    // Checks the size (throws std::invalid_argument when negative, and the
    // out-of-memory error when no storage could hold it or it is over the
    // layer's limit, ui/BitmapLimit.h). `fill` is resolved; `opaqueBits` is
    // what the top byte of the backend's 32-bit pixels holds. The backend
    // then makes its two-colour storage, all zero bits, in its own
    // constructor.
    BitmapBase(int width, int height, TColor fill, std::uint32_t opaqueBits);

    // The error every backend raises when the memory for the bitmap (either
    // storage) cannot be had.
    [[noreturn]] void CannotMake() const;

    // 32-bit pixel values of the backend's format.
    std::uint32_t NativePixel(TColor rgb) const;
    TColor FromNativePixel(std::uint32_t pixel) const;

    // ---- What the backend provides.

    // A system colour resolved to $00BBGGRR; other colours unchanged.
    virtual TColor Resolve(TColor color) const = 0;
    // The two-colour storage, while there is one.
    virtual BitRows Bits() const = 0;
    // The slots' colours changed (a DIB's colour table follows them).
    virtual void SlotsChanged() {}
    // Makes the 32-bit storage, content undefined; throws CannotMake when
    // it cannot. The two-colour storage stays until DropBits.
    virtual PixelRows MakeFullColour() = 0;
    // From now on the 32-bit storage is the bitmap; free the bits.
    virtual void DropBits() = 0;
    // The 32-bit storage, once made.
    virtual PixelRows FullColour() const = 0;
    // Finishes drawing the toolkit may still have queued on the storage.
    virtual void Settle() const {}

    // Every pixel text drawn at `at` may touch lies inside the returned
    // rectangle (bitmap coordinates, unclipped).
    virtual TRect TextBounds(TPoint at, const std::string& text, const TFont& font) = 0;
    // A 32-bit scratch of at least width x height pixels, in the backend's
    // pixel format, for one text call.
    virtual PixelRows TextScratch(int width, int height) = 0;
    // Draws text onto the scratch just returned, at `at` in scratch
    // coordinates, clipped to width x height. A solid brush fills the text
    // cells with `brush.Color` first; `ink` and the brush colour are resolved.
    virtual void RenderText(TPoint at, const std::string& text, const TFont& font, TColor ink,
                          const TBrush& brush, int width, int height) = 0;
    // How far the pen moves over `text` drawn in `font`, in 64ths of a
    // pixel (the toolkit's own fractions, where it keeps any).
    virtual std::int64_t TextAdvance(const std::string& text, const TFont& font) = 0;

private:
    struct DigitGlyphs;

    int Width_;
    int Height_;
    std::uint32_t OpaqueBits_;
    bool Full_ = false;
    // Every bit is 0 (nothing drawn in slot 1 since the last whole fill):
    // another whole fill need only change slot 0's colour.
    bool Blank_ = true;
    TColor Slots_[2];
    int SlotsUsed_ = 1;
    std::vector<std::unique_ptr<DigitGlyphs>> Digits_;  // the fonts used last

    void DoFillRect(const TRect& rect, TColor color) override;
    void DoLine(TPoint from, TPoint to, TColor color) override;
    void DoTextOut(TPoint at, const std::string& text) override;

    TRect Bounds() const { return {0, 0, Width_, Height_}; }
    // Paints `r` (inside the bitmap, not empty) in `rgb`, promoting first if
    // the colour does not fit.
    void Paint(const TRect& r, TColor rgb);
    // The slot holding `rgb`, taking the free one if need be; -1 when both
    // hold other colours.
    int SlotFor(TColor rgb);
    bool Fits(TColor a, TColor b) const;
    void Promote();
    // Writes a number's digits as bits from their glyphs; false when the
    // toolkit must draw it (see DigitGlyphs).
    bool StampDigits(TPoint at, const std::string& text, TColor ink);
    // The canvas font's digits, made the first time it draws a number.
    const DigitGlyphs& GlyphsFor(TColor ink);
    // What the toolkit inks drawing `text` in the canvas's font at the
    // origin, relative to it; nothing when it drew any other colour.
    std::optional<std::vector<TPoint>> InkedBy(const std::string& text, TColor ink);
};

}  // namespace ui
