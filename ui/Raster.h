// The bitmap (TBitmap, ui/Bitmap.h): its pixels in a backend's store, its
// text from a backend's renderer, everything else drawn here. A paint shows
// it from its store (Surface::Blit).
//
// A raster that holds at most two colours (the blank bitmap's colour counts)
// keeps one bit per pixel: a bit names one of two colour slots. The strip is
// two colours, cream and black, so it takes 1/32 of the memory of a 32-bit
// raster, and a fresh one costs no writing at all: all-zero memory is all
// slot 0. The first time a third colour is drawn, the raster is promoted,
// once and exactly, to 32 bits per pixel, before that colour touches it.
// Pixel() and every blit show the same pixels in both forms.
//
// Fills and lines are written here, on both storages, lines through the one
// stepper (ruler/Line.h). Text takes one of two paths, both in DoTextOut:
// the renderer draws it on a scratch holding the pixels under it, which is
// written back; or, for a number, its digits' pixels are written
// (ui/DigitGlyphs.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/DigitGlyphs.h"
#include "ui/PixelRows.h"
#include "ui/PixelStore.h"
#include "ui/TextRenderer.h"

namespace ui {

class Raster final : private TCanvas {
public:
    enum class Storage { TwoColour, FullColour };

    // Throws std::invalid_argument when the size is negative, and
    // CannotMakeBitmap's error when it is over the layer's limit
    // (ui/BitmapLimit.h) or the store cannot make it; the size is checked
    // before the store is asked for any memory.
    Raster(int width, int height, TColor fill, std::unique_ptr<PixelStore> store,
           std::unique_ptr<TextRenderer> text);
    ~Raster() override;

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    ::TCanvas& Canvas() { return *this; }
    // Reads one pixel back; (x, y) must lie inside the bitmap.
    TColor Pixel(int x, int y) const;

    Storage Stored() const { return Promoted_ ? Storage::FullColour : Storage::TwoColour; }
    // The bytes the pixels take now.
    std::size_t StorageBytes() const;
    const PixelStore& Store() const { return *Store_; }

private:
    std::unique_ptr<PixelStore> Store_;
    std::unique_ptr<TextRenderer> Text_;
    int Width_;
    int Height_;
    PixelFormat Format_;
    BitRows Bits_;    // while two-colour
    PixelRows Full_;  // once promoted
    bool Promoted_ = false;
    // Every bit is 0 (nothing drawn in slot 1 since the last whole fill):
    // another whole fill need only change slot 0's colour.
    bool Blank_ = true;
    TColor Slots_[2];
    int SlotsUsed_ = 1;
    DigitGlyphCache Digits_;

    void DoFillRect(const TRect& rect, TColor color) override;
    void DoLine(TPoint from, TPoint to, TColor color) override;
    void DoTextOut(TPoint at, const std::string& text) override;

    TRect Bounds() const { return {0, 0, Width_, Height_}; }
    // Paints `r` (inside the raster, not empty) in `rgb`, promoting first if
    // the colour does not fit.
    void Paint(const TRect& r, TColor rgb);
    // The slot holding `rgb`, taking the free one if need be; -1 when both
    // hold other colours.
    int SlotFor(TColor rgb);
    bool Fits(TColor a, TColor b) const;
    void Promote();
    // Writes `r`'s pixels as 32-bit ones to `to`, whose row 0, column 0
    // receives r's top-left pixel.
    void PixelsOf(const TRect& r, const PixelRows& to) const;
    // Writes `text` (r: its bounds, clipped) from its digits or through the
    // renderer.
    void DrawText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                  const TBrush& brush);
    // Writes a number's bits from its digits.
    void StampNumber(const DigitGlyphs& digits, TPoint at, const std::string& text, TColor ink);
    // Has the renderer draw `text` on a scratch holding the pixels of `r`
    // (the text's bounds, clipped), and writes the scratch back.
    void RenderText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                    const TBrush& brush);
    // Writes the scratch holding `r`'s pixels back as bits; false, writing
    // nothing, when it holds a colour neither slot has.
    bool BitsFrom(const PixelRows& scratch, const TRect& r);
};

}  // namespace ui
