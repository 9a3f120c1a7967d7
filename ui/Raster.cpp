#include "ui/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "ruler/Line.h"
#include "ui/BitmapLimit.h"

namespace ui {

Raster::Raster(int width, int height, TColor fill, std::unique_ptr<PixelStore> store,
               std::unique_ptr<TextRenderer> text)
    : Store_(std::move(store)), Text_(std::move(text)), Width_(width), Height_(height),
      Format_(Store_->Format()), Slots_{Store_->Resolve(fill), Store_->Resolve(fill)}
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    CheckBitmapSize(width, height);
    Bits_ = Store_->MakeTwoColour(width, height);
    Store_->SlotsChanged(Slots_[0], Slots_[1]);
}

Raster::~Raster() = default;

TColor Raster::Pixel(int x, int y) const
{
    Store_->Settle();
    if (Promoted_)
        return PixelFormat::ColourOf(Full_.Row(y)[x]);
    return Slots_[!Blank_ && BitAt(Bits_.Row(y), x) ? 1 : 0];
}

std::size_t Raster::StorageBytes() const
{
    const auto rows = static_cast<std::size_t>(Height_);
    if (Promoted_)
        return static_cast<std::size_t>(Width_) * 4 * rows;
    return static_cast<std::size_t>(BitStride(Width_)) * rows;
}

int Raster::SlotFor(TColor rgb)
{
    if (rgb == Slots_[0])
        return 0;
    if (SlotsUsed_ == 2)
        return rgb == Slots_[1] ? 1 : -1;
    Slots_[1] = rgb;
    SlotsUsed_ = 2;
    Store_->SlotsChanged(Slots_[0], Slots_[1]);
    return 1;
}

bool Raster::Fits(TColor a, TColor b) const
{
    const auto held = [&](TColor c) {
        return c == Slots_[0] || (SlotsUsed_ == 2 && c == Slots_[1]);
    };
    if (SlotsUsed_ == 2)
        return held(a) && held(b);
    // One slot free: room for one colour that is not slot 0's.
    return held(a) || held(b) || a == b;
}

void Raster::PixelsOf(const TRect& r, const PixelRows& to) const
{
    Store_->Settle();
    if (Promoted_) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy_n(Full_.Row(y) + r.Left, r.Width(), to.Row(y - r.Top));
    } else if (Blank_) {
        const std::uint32_t pixel = Format_.Of(Slots_[0]);
        for (int y = 0; y < r.Height(); ++y)
            std::fill_n(to.Row(y), r.Width(), pixel);
    } else {
        ExpandBits(Bits_, r, Format_.Of(Slots_[0]), Format_.Of(Slots_[1]), to);
    }
}

void Raster::Promote()
{
    const PixelRows full = Store_->MakeFullColour(Width_, Height_);
    PixelsOf(Bounds(), full);
    Full_ = full;
    Promoted_ = true;
    Bits_ = {};
    Store_->DropBits();
}

void Raster::Paint(const TRect& r, TColor rgb)
{
    if (!Promoted_ && r == Bounds()) {
        // Every pixel in one colour: the raster is one colour again.
        Slots_[0] = Slots_[1] = rgb;
        SlotsUsed_ = 1;
        Store_->SlotsChanged(Slots_[0], Slots_[1]);
        if (!Blank_)
            WriteBits(Bits_, Bounds(), false);
        Blank_ = true;
        return;
    }
    if (!Promoted_) {
        const int slot = SlotFor(rgb);
        if (slot >= 0) {
            if (slot == 1 || !Blank_) {
                WriteBits(Bits_, r, slot == 1);
                Blank_ = false;
            }
            return;
        }
        Promote();
    }
    const std::uint32_t pixel = Format_.Of(rgb);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill_n(Full_.Row(y) + r.Left, r.Width(), pixel);
}

void Raster::DoFillRect(const TRect& rect, TColor color)
{
    const TRect r = Intersect(rect, Bounds());
    if (!r.IsEmpty())
        Paint(r, Store_->Resolve(color));
}

void Raster::DoLine(TPoint from, TPoint to, TColor color)
{
    const TColor rgb = Store_->Resolve(color);
    ruler::StepLine(from, to, Width_, Height_, [&](const TRect& run) { Paint(run, rgb); });
}

void Raster::DoTextOut(TPoint at, const std::string& text)
{
    // Text that starts this far away cannot reach the bitmap; the renderers
    // are never handed it, which keeps their toolkits' coordinates in range
    // (GDI keeps 27 bits).
    constexpr std::int64_t kFar = std::int64_t{1} << 24;
    if (text.empty() || std::llabs(std::int64_t{at.X}) >= kFar ||
        std::llabs(std::int64_t{at.Y}) >= kFar)
        return;
    const TRect r = Intersect(Text_->Bounds(at, text, Font), Bounds());
    if (r.IsEmpty())
        return;
    const TColor ink = Store_->Resolve(Font.Color);
    TBrush brush = Brush;
    if (brush.Style != bsClear)
        brush.Color = Store_->Resolve(brush.Color);
    if (!Promoted_ && !Fits(ink, brush.Style != bsClear ? brush.Color : ink))
        Promote();
    // The renderer's scratch is part of drawing on this bitmap.
    try {
        DrawText(r, at, text, ink, brush);
    } catch (const NoScratch&) {
        CannotMakeBitmap(Width_, Height_);
    }
}

void Raster::DrawText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                      const TBrush& brush)
{
    // Two ways to draw text. A number (all digits) in a font whose digits
    // the toolkit was seen to set side by side is written from its digits'
    // pixels, drawn once per font: the same pixels the toolkit would draw,
    // without laying out each of a scale's hundreds of labels. It takes the
    // bits over a clear brush, where the digits' ink is all that changes.
    // Any other text is the toolkit's, drawn on a scratch.
    if (!Promoted_ && brush.Style == bsClear && IsNumber(text)) {
        if (const DigitGlyphs* digits = Digits_.SideBySide(Font, ink, *Text_, Format_)) {
            StampNumber(*digits, at, text, ink);
            return;
        }
    }
    RenderText(r, at, text, ink, brush);
}

void Raster::StampNumber(const DigitGlyphs& digits, TPoint at, const std::string& text, TColor ink)
{
    const bool set = SlotFor(ink) == 1;
    if (digits.Stamp(text, at, Bits_, Bounds(), set) && set)
        Blank_ = false;
}

void Raster::RenderText(const TRect& r, TPoint at, const std::string& text, TColor ink,
                        const TBrush& brush)
{
    if (!Promoted_) {
        SlotFor(ink);
        if (brush.Style != bsClear)
            SlotFor(brush.Color);
    }
    const PixelRows scratch = Text_->Scratch(r.Width(), r.Height());
    PixelsOf(r, scratch);
    Text_->Render({at.X - r.Left, at.Y - r.Top}, text, Font, ink, brush);
    // Back as bits, unless the toolkit left a colour neither slot holds (an
    // antialiased edge, say): the raster then takes 32 bits per pixel.
    if (!Promoted_ && !BitsFrom(scratch, r))
        Promote();
    if (Promoted_)
        for (int y = 0; y < r.Height(); ++y)
            std::copy_n(scratch.Row(y), r.Width(), Full_.Row(r.Top + y) + r.Left);
}

bool Raster::BitsFrom(const PixelRows& scratch, const TRect& r)
{
    const std::uint32_t rgb0 = PixelFormat::Rgb(Format_.Of(Slots_[0]));
    const std::uint32_t rgb1 = PixelFormat::Rgb(Format_.Of(Slots_[1]));
    const auto other = [&](std::uint32_t pixel) {
        const std::uint32_t rgb = PixelFormat::Rgb(pixel);
        return rgb != rgb0 && rgb != rgb1;
    };
    for (int y = 0; y < r.Height(); ++y)
        if (std::any_of(scratch.Row(y), scratch.Row(y) + r.Width(), other))
            return false;
    // Slot 0 first: while one colour is held, slot 1 is that colour too, but
    // its bits would take the next colour.
    bool any = false;
    for (int y = 0; y < r.Height(); ++y) {
        const std::uint32_t* row = scratch.Row(y);
        const auto inSlot1 = [&](int x) { return PixelFormat::Rgb(row[x]) != rgb0; };
        for (int x = 0; x < r.Width();) {
            const bool set = inSlot1(x);
            int end = x + 1;
            while (end < r.Width() && inSlot1(end) == set)
                ++end;
            WriteBits(Bits_, {r.Left + x, r.Top + y, r.Left + end, r.Top + y + 1}, set);
            any = any || set;
            x = end;
        }
    }
    Blank_ = Blank_ && !any;
    return true;
}

}  // namespace ui
