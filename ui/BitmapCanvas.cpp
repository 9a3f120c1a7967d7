#include "ui/BitmapCanvas.h"

#include <cstdint>
#include <cstdlib>

#include "ui/BitmapLimit.h"

namespace ui {

BitmapCanvas::BitmapCanvas(BitmapPixels& pixels, const PixelStore& store, TextRenderer& text)
    : Pixels_(pixels), Store_(store), Text_(text)
{
}

void BitmapCanvas::DoFillRect(const TRect& rect, TColor color)
{
    const TRect r = Intersect(rect, Bounds());
    if (!r.IsEmpty())
        Pixels_.Fill(r, Store_.Resolve(color));
}

void BitmapCanvas::DoLine(TPoint from, TPoint to, TColor color)
{
    Pixels_.Line(from, to, Store_.Resolve(color));
}

void BitmapCanvas::DoTextOut(TPoint at, const std::string& text)
{
    // Text that starts this far away cannot reach the bitmap; the renderers
    // are never handed it, which keeps their toolkits' coordinates in range
    // (GDI keeps 27 bits).
    constexpr std::int64_t kFar = std::int64_t{1} << 24;
    if (text.empty() || std::llabs(std::int64_t{at.X}) >= kFar ||
        std::llabs(std::int64_t{at.Y}) >= kFar)
        return;
    const TRect r = Intersect(Text_.Bounds(at, text, Font), Bounds());
    if (r.IsEmpty())
        return;
    const TColor ink = Store_.Resolve(Font.Color);
    TBrush brush = Brush;
    if (brush.Style != bsClear)
        brush.Color = Store_.Resolve(brush.Color);
    Pixels_.MakeRoomFor(ink, brush.Style != bsClear ? brush.Color : ink);
    // The renderer's scratch is part of drawing on this bitmap.
    try {
        DrawText(r, at, text, ink, brush);
    } catch (const NoScratch&) {
        CannotMakeBitmap(Pixels_.Width(), Pixels_.Height());
    }
}

void BitmapCanvas::DrawText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                            const TBrush& brush)
{
    // Two ways to draw text. A number (all digits) in a font whose digits
    // the toolkit was seen to set side by side is written from its digits'
    // pixels, drawn once per font: the same pixels the toolkit would draw,
    // without laying out each of a scale's hundreds of labels. It takes the
    // bits over a clear brush, where the digits' ink is all that changes.
    // Any other text is the toolkit's, drawn on a scratch.
    if (Pixels_.Stored() == BitmapPixels::Storage::TwoColour && brush.Style == bsClear &&
        IsNumber(text)) {
        if (const DigitGlyphs* digits = Digits_.SideBySide(Font, ink, Text_, Pixels_.Format())) {
            Pixels_.Stamp(*digits, at, text, ink);
            return;
        }
    }
    RenderText(r, at, text, ink, brush);
}

void BitmapCanvas::RenderText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                              const TBrush& brush)
{
    Pixels_.Hold(ink);
    if (brush.Style != bsClear)
        Pixels_.Hold(brush.Color);
    const PixelRows scratch = Text_.Scratch(r.Width(), r.Height());
    Pixels_.Read(r, scratch);
    Text_.Render({at.X - r.Left, at.Y - r.Top}, text, Font, ink, brush);
    Pixels_.Write(scratch, r);
}

}  // namespace ui
