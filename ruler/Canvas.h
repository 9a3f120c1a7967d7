// The drawing surface the ruler paints on.
//
// Every backend bitmap (and the software raster used by the tests) offers
// the same few operations with the same pixel-exact meaning, so the ruler is
// written once and checked once:
//
//  - FillRect(r) paints every pixel with r.Left <= x < r.Right and
//    r.Top <= y < r.Bottom in Brush.Color. A clear brush paints nothing.
//  - MoveTo(x, y) makes (x, y) the pen position; it draws nothing.
//  - LineTo(x, y) draws a 1-pixel line in Pen.Color from the pen position to
//    (x, y), including the start pixel and leaving out the end pixel, then
//    makes (x, y) the pen position. A line of zero length draws nothing.
//  - TextOut(x, y, text) draws text in the Font with the top-left corner of
//    its first character cell at (x, y). While Brush.Style is bsClear nothing
//    is painted behind the glyphs; with a solid brush the text cells are
//    filled with Brush.Color first.
//  - Everything clips silently to the bitmap: shapes partly or wholly
//    outside it, at negative coordinates or far beyond its size, draw only
//    their inside pixels and are never an error.
//
// Pen, brush and font are plain state read at the moment of drawing.
#pragma once

#include <string>

#include "ruler/Types.h"

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    TColor Color = clWindowText;
    std::string Name = "Tahoma";
    int Size = 8;  // points
    TFontPitch Pitch = fpDefault;

    friend bool operator==(const TFont&, const TFont&) = default;
};

class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    virtual ~TCanvas() = default;

    void FillRect(const TRect& rect)
    {
        if (Brush.Style != bsClear)
            DoFillRect(rect, Brush.Color);
    }
    void MoveTo(int x, int y) { PenPos_ = {x, y}; }
    void LineTo(int x, int y)
    {
        const TPoint to{x, y};
        if (!(to == PenPos_))
            DoLine(PenPos_, to, Pen.Color);
        PenPos_ = to;
    }
    void TextOut(int x, int y, const std::string& text) { DoTextOut({x, y}, text); }

    TPoint PenPos() const { return PenPos_; }

protected:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The primitives a surface implements. Arguments are unclipped; the
    // implementation clips. DoLine never draws `to`.
    virtual void DoFillRect(const TRect& rect, TColor color) = 0;
    virtual void DoLine(TPoint from, TPoint to, TColor color) = 0;
    virtual void DoTextOut(TPoint at, const std::string& text) = 0;

private:
    TPoint PenPos_;
};
