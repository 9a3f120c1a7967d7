// The canvas a bitmap gives the program to draw on (TBitmap::Canvas): each
// operation clipped to the bitmap, its colours resolved by the store, and
// written to the bitmap's pixels. Text takes one of two paths, both in
// DoTextOut: the driver's renderer draws it on a scratch holding the pixels
// under it, which is written back; or, for a number, its digits' pixels are
// written (ui/DigitGlyphs.h).
#pragma once

#include <string>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "ui/BitmapPixels.h"
#include "ui/DigitGlyphs.h"
#include "ui/PixelStore.h"
#include "ui/TextRenderer.h"

namespace ui {

class BitmapCanvas final : public TCanvas {
public:
    // Draws on `pixels`, which live in `store`, with `text`; all three
    // outlive it.
    BitmapCanvas(BitmapPixels& pixels, const PixelStore& store, TextRenderer& text);

private:
    BitmapPixels& Pixels_;
    const PixelStore& Store_;
    TextRenderer& Text_;
    DigitGlyphCache Digits_;

    void DoFillRect(const TRect& rect, TColor color) override;
    void DoLine(TPoint from, TPoint to, TColor color) override;
    void DoTextOut(TPoint at, const std::string& text) override;

    TRect Bounds() const { return {0, 0, Pixels_.Width(), Pixels_.Height()}; }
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
