// The bitmap the program draws on and shows, and its parts, one name each:
//
//  - TCanvas (ruler/Canvas.h): the canvas the program draws on, here the
//    bitmap's own, ui::BitmapCanvas (ui/BitmapCanvas.h);
//  - TBitmap (here): the bitmap, which owns its pixels, one concrete type on
//    every backend;
//  - ui::BitmapPixels (ui/BitmapPixels.h): its pixels, in two colours or
//    promoted to 32 bits, and the rules of both;
//  - ui::PixelStore (ui/PixelStore.h): the driver's memory the pixels live
//    in, which the driver shows as it is;
//  - ui::BitRows and ui::PixelRows (ui/PixelRows.h): views of that memory's
//    rows, one bit or 32 bits a pixel;
//  - ui::TextRenderer (ui/TextRenderer.h): the driver's text drawing;
//  - ui::DigitGlyphs and its cache (ui/DigitGlyphs.h): a font's digits,
//    drawn once, that numbers are written from;
//  - ui::Surface (ui/Surface.h): what a driver paints a form into, the
//    bitmap shown there through its store (Surface::Blit).
#pragma once

#include <cstddef>
#include <memory>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/BitmapCanvas.h"
#include "ui/BitmapPixels.h"
#include "ui/PixelStore.h"
#include "ui/TextRenderer.h"

namespace ui {

// A bitmap's own density: its canvas turns font points into pixels at 96
// per inch on every screen, whatever the screen's DPI. Its pixels are shown
// one to one, and what is drawn on it is laid out in them (the strip's
// label band above the baseline, a label every 50 pixels), which only text
// of this size fits; the window around it is what follows the DPI.
inline constexpr int kBitmapDpi = 96;

}  // namespace ui

class TBitmap final {
public:
    using Storage = ui::BitmapPixels::Storage;

    // Throws std::invalid_argument when the size is negative, and
    // CannotMakeBitmap's error when it is over the layer's limit
    // (ui/BitmapLimit.h) or the store cannot make it; the size is checked
    // before the store is asked for any memory.
    TBitmap(int width, int height, TColor fill, std::unique_ptr<ui::PixelStore> store,
            std::unique_ptr<ui::TextRenderer> text);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return Pixels_.Width(); }
    int Height() const { return Pixels_.Height(); }
    TCanvas& Canvas() { return Canvas_; }
    // Reads one pixel back; (x, y) must lie inside the bitmap.
    TColor Pixel(int x, int y) const { return Pixels_.Pixel(x, y); }

    Storage Stored() const { return Pixels_.Stored(); }
    // The bytes the pixels take now.
    std::size_t StorageBytes() const { return Pixels_.StorageBytes(); }
    const ui::PixelStore& Store() const { return *Store_; }

private:
    std::unique_ptr<ui::PixelStore> Store_;
    std::unique_ptr<ui::TextRenderer> Text_;
    ui::BitmapPixels Pixels_;
    ui::BitmapCanvas Canvas_;
};
