// The bitmap (TBitmap, ui/Bitmap.h): its pixels in a backend's store
// (ui/BitmapPixels.h), its text from a backend's renderer. A paint shows it
// from its store (Surface::Blit).
//
// Text takes one of two paths, both in DoTextOut: the renderer draws it on
// a scratch holding the pixels under it, which is written back; or, for a
// number, its digits' pixels are written (ui/DigitGlyphs.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/BitmapPixels.h"
#include "ui/DigitGlyphs.h"
#include "ui/PixelStore.h"
#include "ui/TextRenderer.h"

namespace ui {

class Raster final : private TCanvas {
public:
    using Storage = BitmapPixels::Storage;

    // Throws std::invalid_argument when the size is negative, and
    // CannotMakeBitmap's error when it is over the layer's limit
    // (ui/BitmapLimit.h) or the store cannot make it; the size is checked
    // before the store is asked for any memory.
    Raster(int width, int height, TColor fill, std::unique_ptr<PixelStore> store,
           std::unique_ptr<TextRenderer> text);
    ~Raster() override;

    int Width() const { return Pixels_.Width(); }
    int Height() const { return Pixels_.Height(); }
    ::TCanvas& Canvas() { return *this; }
    // Reads one pixel back; (x, y) must lie inside the bitmap.
    TColor Pixel(int x, int y) const { return Pixels_.Pixel(x, y); }

    Storage Stored() const { return Pixels_.Stored(); }
    // The bytes the pixels take now.
    std::size_t StorageBytes() const { return Pixels_.StorageBytes(); }
    const PixelStore& Store() const { return *Store_; }

private:
    std::unique_ptr<PixelStore> Store_;
    std::unique_ptr<TextRenderer> Text_;
    BitmapPixels Pixels_;
    DigitGlyphCache Digits_;

    void DoFillRect(const TRect& rect, TColor color) override;
    void DoLine(TPoint from, TPoint to, TColor color) override;
    void DoTextOut(TPoint at, const std::string& text) override;

    TRect Bounds() const { return {0, 0, Width(), Height()}; }
    // Writes `text` (r: its bounds, clipped) from its digits or through the
    // renderer.
    void DrawText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                  const TBrush& brush);
    // Has the renderer draw `text` on a scratch holding the pixels of `r`
    // (the text's bounds, clipped), and writes the scratch back.
    void RenderText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                    const TBrush& brush);
};

}  // namespace ui
