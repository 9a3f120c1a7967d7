#include "ruler/Ruler.h"

namespace ruler {

void PaintRuler(TCanvas& canvas, const TRect& fill)
{
    canvas.Brush.Color = kBackgroundColor;
    canvas.FillRect(fill);

    // Frame. Its right side runs along x = kStripWidth, one past the last
    // column, so on a strip-sized bitmap only three sides show.
    canvas.MoveTo(0, 0);
    canvas.LineTo(kStripWidth, 0);
    canvas.LineTo(kStripWidth, kFrameBottomRow);
    canvas.LineTo(0, kFrameBottomRow);
    canvas.LineTo(0, 0);

    canvas.MoveTo(0, kBaselineRow);
    canvas.LineTo(kStripWidth, kBaselineRow);

    // Ticks from the baseline down to the bottom edge; x = 0 already has the
    // frame, so the first tick is one spacing in.
    int a = 0;
    do {
        a += kTickSpacing;
        canvas.MoveTo(a, kBaselineRow);
        canvas.LineTo(a, kStripHeight);
    } while (a != kStripWidth);

    // A clear brush, so the label cells do not paint cream over the lines
    // they overlap.
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = kLabelFont.Color;
    canvas.Font.Name = kLabelFont.Name;
    canvas.Font.Size = kLabelFont.Size;
    canvas.Font.Pitch = kLabelFont.Pitch;

    // Each label names the strip coordinate of the tick it stands by.
    for (int v = 0; v <= kStripWidth; v += kLabelSpacing)
        canvas.TextOut(v + kLabelOffsetX, kLabelTopRow, IntToStr(v));
}

}  // namespace ruler
