// A bitmap's pixels, in the store its driver gives it (ui/PixelStore.h).
//
// Pixels that hold at most two colours (the blank bitmap's colour counts)
// take one bit each: a bit names one of two colour slots. The strip is two
// colours, cream and black, so it takes 1/32 of the memory of 32-bit
// pixels, and fresh pixels cost no writing at all: all-zero memory is all
// slot 0. The first time a third colour is written, the pixels are
// promoted, once and exactly, to 32 bits each, before that colour touches
// them. Pixel(), Read() and what a driver shows from the store are the same
// pixels in both forms.
#pragma once

#include <cstddef>
#include <string>

#include "ruler/Types.h"
#include "ui/DigitGlyphs.h"
#include "ui/PixelRows.h"
#include "ui/PixelStore.h"

namespace ui {

class BitmapPixels {
public:
    enum class Storage { TwoColour, FullColour };

    // width x height pixels of `fill` (resolved), in two colours; the store
    // outlives them. Throws what the store throws when it cannot make them.
    BitmapPixels(PixelStore& store, int width, int height, TColor fill);

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    PixelFormat Format() const { return Format_; }
    Storage Stored() const { return Promoted_ ? Storage::FullColour : Storage::TwoColour; }
    // The bytes the pixels take now.
    std::size_t StorageBytes() const;

    // One pixel; (x, y) must lie inside.
    TColor Pixel(int x, int y) const;
    // Writes `r`'s pixels (inside, not empty) as 32-bit ones to `to`, whose
    // row 0, column 0 receives r's top-left pixel.
    void Read(const TRect& r, const PixelRows& to) const;

    // Paints `r` (inside, not empty) in `rgb`, promoting first if the colour
    // does not fit.
    void Fill(const TRect& r, TColor rgb);
    // A line in `rgb` through the one stepper (ruler/Line.h), clipped here.
    void Line(TPoint from, TPoint to, TColor rgb);

    // Text in `ink` over `paper` (the ink again over a clear brush) is about
    // to be written: promoted first unless both fit in the slots.
    void MakeRoomFor(TColor ink, TColor paper);
    // Takes a free slot for `rgb` if it is in neither; while two-colour.
    void Hold(TColor rgb);
    // Writes a number's bits from its digits, in `ink`; while two-colour.
    void Stamp(const DigitGlyphs& digits, TPoint at, const std::string& number, TColor ink);
    // Writes `r` (inside, not empty) from `from`, whose row 0, column 0
    // holds r's top-left pixel: as bits where every pixel is in a slot's
    // colour, else promoted first.
    void Write(const PixelRows& from, const TRect& r);

private:
    PixelStore* Store_;
    int Width_;
    int Height_;
    PixelFormat Format_;
    BitRows Bits_;    // while two-colour
    PixelRows Full_;  // once promoted
    bool Promoted_ = false;
    // Every bit is 0 (nothing written in slot 1 since the last whole fill):
    // another whole fill need only change slot 0's colour.
    bool Blank_ = true;
    TColor Slots_[2];
    int SlotsUsed_ = 1;

    TRect Bounds() const { return {0, 0, Width_, Height_}; }
    // The slot holding `rgb`, taking the free one if need be; -1 when both
    // hold other colours.
    int SlotFor(TColor rgb);
    bool Fits(TColor a, TColor b) const;
    void Promote();
    // Writes `from` back as bits; false, writing nothing, when it holds a
    // colour neither slot has.
    bool BitsFrom(const PixelRows& from, const TRect& r);
};

}  // namespace ui
