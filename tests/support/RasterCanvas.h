// A software bitmap with the exact pixel rules of TCanvas, for tests.
//
// Fills and lines are rasterised bit for bit (lines by the stepper every
// backend bitmap uses, ruler/Line.h); text is not, because glyph shapes
// belong to whichever font the desktop picks. Instead every TextOut is
// recorded with the state it was drawn in, so a test can check what was
// asked for (where, what, in which font, over which brush).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ruler/Canvas.h"
#include "ruler/Types.h"
#include "tests/support/Printers.h"

class RasterCanvas : public TCanvas {
public:
    struct TextCall {
        TPoint At;
        std::string Text;
        TFont Font;
        TBrushStyle BrushStyle = bsSolid;
        TColor BrushColor = clWhite;

        friend bool operator==(const TextCall&, const TextCall&) = default;
        friend std::ostream& operator<<(std::ostream& os, const TextCall& call);
    };

    // A width x height bitmap with every pixel `initial`. Bitmaps do not come
    // with a defined content, so tests that care start from a colour the
    // drawing under test never uses.
    RasterCanvas(int width, int height, TColor initial = clWhite);

    int Width() const { return Width_; }
    int Height() const { return Height_; }

    // Throws std::out_of_range outside the bitmap: reading there is a mistake
    // in the test, never something to clip.
    TColor Pixel(int x, int y) const;

    // Every TextOut so far, in call order, including those that fall wholly
    // outside the bitmap.
    const std::vector<TextCall>& TextCalls() const { return TextCalls_; }

protected:
    void DoFillRect(const TRect& rect, TColor color) override;
    void DoLine(TPoint from, TPoint to, TColor color) override;
    void DoTextOut(TPoint at, const std::string& text) override;

private:
    int Width_;
    int Height_;
    std::vector<TColor> Pixels_;
    std::vector<TextCall> TextCalls_;
};
