/*
 * Paints, reads and writes back a bitmap's pixels, as slot bits until a colour finds no slot and
 * as 32-bit pixels from then on. Fills, and lines through them, pick a slot with SlotFor and call
 * Promote when it has none to give. Text goes in steps: MakeRoomFor first, then either Stamp, or
 * Hold, Read and Write around the renderer's work on a scratch. Slots_, SlotsUsed_ and Blank_ must
 * stay in step with the bits, since reads and later fills trust them.
 */
#include "ui/BitmapPixels.h"

#include <algorithm>
#include <cstdint>

#include "ruler/Line.h"

namespace ui {

BitmapPixels::BitmapPixels(PixelStore& store, int width, int height, TColor fill)
    : Store_(&store), Width_(width), Height_(height), Format_(store.Format()),
      Bits_(store.MakeTwoColour(width, height)), Slots_{fill, fill}
{
    Store_->SlotsChanged(Slots_[0], Slots_[1]);
}

std::size_t BitmapPixels::StorageBytes() const
{
    // At 100 x 10, bits take 16 bytes a row, 160 in all; promoted pixels take 4000.
    const auto rows = static_cast<std::size_t>(Height_);
    if (Promoted_)
        return static_cast<std::size_t>(Width_) * 4 * rows;
    return static_cast<std::size_t>(BitStride(Width_)) * rows;
}

TColor BitmapPixels::Pixel(int x, int y) const
{
    Store_->Settle();
    if (Promoted_)
        return PixelFormat::ColourOf(Full_.Row(y)[x]);
    return Slots_[!Blank_ && BitAt(Bits_.Row(y), x) ? 1 : 0];
}

void BitmapPixels::Read(const TRect& r, const PixelRows& to) const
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

int BitmapPixels::SlotFor(TColor rgb)
{
    // Slot 0 is tested first because both entries hold the same colour while one slot is free.
    if (rgb == Slots_[0])
        return 0;
    if (SlotsUsed_ == 2)
        return rgb == Slots_[1] ? 1 : -1;
    Slots_[1] = rgb;
    SlotsUsed_ = 2;
    Store_->SlotsChanged(Slots_[0], Slots_[1]);
    return 1;
}

// With cream alone held, black on cream fits and so does black on black, but black on red would
// make three colours.
bool BitmapPixels::Fits(TColor a, TColor b) const
{
    const auto held = [&](TColor c) {
        return c == Slots_[0] || (SlotsUsed_ == 2 && c == Slots_[1]);
    };
    if (SlotsUsed_ == 2)
        return held(a) && held(b);
    // One slot free: room for one colour that is not slot 0's.
    return held(a) || held(b) || a == b;
}

void BitmapPixels::Promote()
{
    // The order matters: Read must still see Promoted_ false to expand the old bits, which are
    // dropped only after the copy. If making the storage throws, no member has changed yet.
    const PixelRows full = Store_->MakeFullColour(Width_, Height_);
    Read(Bounds(), full);
    Full_ = full;
    Promoted_ = true;
    Bits_ = {};
    Store_->DropBits();
}

void BitmapPixels::Fill(const TRect& r, TColor rgb)
{
    // Both slots restart here, which frees one for a new colour. Promoted pixels skip this branch
    // and never return to bits.
    if (!Promoted_ && r == Bounds()) {
        // Every pixel in one colour: the pixels are one colour again.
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
            // Slot 0's colour on a blank bitmap needs no write, as its bits are already 0.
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

void BitmapPixels::Line(TPoint from, TPoint to, TColor rgb)
{
    ruler::StepLine(from, to, Width_, Height_, [&](const TRect& run) { Fill(run, rgb); });
}

void BitmapPixels::MakeRoomFor(TColor ink, TColor paper)
{
    if (!Promoted_ && !Fits(ink, paper))
        Promote();
}

// Without this, BitsFrom would meet the ink as a colour in neither slot, and Write would promote
// for nothing.
void BitmapPixels::Hold(TColor rgb)
{
    if (!Promoted_)
        SlotFor(rgb);
}

void BitmapPixels::Stamp(const DigitGlyphs& digits, TPoint at, const std::string& number,
                         TColor ink)
{
    // Relies on MakeRoomFor having run: a result of -1 would be taken for slot 0. Ink in slot 0
    // clears bits, so it leaves Blank_ alone.
    const bool set = SlotFor(ink) == 1;
    if (digits.Stamp(number, at, Bits_, Bounds(), set) && set)
        Blank_ = false;
}

void BitmapPixels::Write(const PixelRows& from, const TRect& r)
{
    // Back as bits, unless the pixels hold a colour neither slot does (an
    // antialiased edge, say): they then take 32 bits each.
    if (!Promoted_ && !BitsFrom(from, r))
        Promote();
    if (Promoted_)
        for (int y = 0; y < r.Height(); ++y)
            std::copy_n(from.Row(y), r.Width(), Full_.Row(r.Top + y) + r.Left);
}

bool BitmapPixels::BitsFrom(const PixelRows& from, const TRect& r)
{
    const std::uint32_t rgb0 = PixelFormat::Rgb(Format_.Of(Slots_[0]));
    const std::uint32_t rgb1 = PixelFormat::Rgb(Format_.Of(Slots_[1]));
    const auto other = [&](std::uint32_t pixel) {
        const std::uint32_t rgb = PixelFormat::Rgb(pixel);
        return rgb != rgb0 && rgb != rgb1;
    };
    for (int y = 0; y < r.Height(); ++y)
        if (std::any_of(from.Row(y), from.Row(y) + r.Width(), other))
            return false;
    // Slot 0 first: while one colour is held, slot 1 is that colour too, but
    // its bits would take the next colour.
    bool any = false;
    for (int y = 0; y < r.Height(); ++y) {
        const std::uint32_t* row = from.Row(y);
        const auto inSlot1 = [&](int x) { return PixelFormat::Rgb(row[x]) != rgb0; };
        // Writes each stretch of equal bits in one call: slots 0 1 1 0 give the runs 0-1, 1-3 and
        // 3-4, the end excluded.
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
