#include "ui/BitmapBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "ruler/Line.h"
#include "ui/BitmapLimit.h"

namespace ui {

namespace {

constexpr std::uint8_t kHighBit = 0x80;

// Sets or clears bits [from, to) of one row.
void WriteBits(std::uint8_t* row, int from, int to, bool set)
{
    if (from >= to)
        return;
    int firstByte = from / 8;
    const int lastByte = (to - 1) / 8;
    const auto head = static_cast<std::uint8_t>(0xFF >> (from % 8));
    const auto tail = static_cast<std::uint8_t>(0xFF << (7 - (to - 1) % 8));
    if (firstByte == lastByte) {
        const auto mask = static_cast<std::uint8_t>(head & tail);
        row[firstByte] = static_cast<std::uint8_t>(set ? row[firstByte] | mask
                                                       : row[firstByte] & ~mask);
        return;
    }
    row[firstByte] = static_cast<std::uint8_t>(set ? row[firstByte] | head : row[firstByte] & ~head);
    ++firstByte;
    if (lastByte > firstByte)
        std::memset(row + firstByte, set ? 0xFF : 0x00, static_cast<std::size_t>(lastByte - firstByte));
    row[lastByte] = static_cast<std::uint8_t>(set ? row[lastByte] | tail : row[lastByte] & ~tail);
}

bool BitAt(const std::uint8_t* row, int x)
{
    return (row[x / 8] & (kHighBit >> (x % 8))) != 0;
}

const std::uint8_t* BitRow(const BitRows& bits, int y)
{
    return bits.First + y * bits.Stride;
}

std::uint8_t* BitRow(BitRows& bits, int y)
{
    return bits.First + y * bits.Stride;
}

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

}  // namespace

std::ptrdiff_t BitStride(int width)
{
    return static_cast<std::ptrdiff_t>((static_cast<std::int64_t>(width) + 31) / 32 * 4);
}

void ExpandBits(const BitRows& from, const TRect& rect, std::uint32_t pixel0,
                std::uint32_t pixel1, const PixelRows& to)
{
    if (rect.IsEmpty())
        return;
    // Four pixels per half byte, from a table made for these two colours:
    // small enough to make afresh for every call.
    std::uint32_t table[16][4];
    for (unsigned nibble = 0; nibble < 16; ++nibble)
        for (unsigned bit = 0; bit < 4; ++bit)
            table[nibble][bit] = (nibble & (8u >> bit)) != 0 ? pixel1 : pixel0;

    const int alignedStart = std::min((rect.Left + 7) / 8 * 8, rect.Right);
    const int alignedEnd = std::max(alignedStart, rect.Right / 8 * 8);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const std::uint8_t* row = BitRow(from, y);
        std::uint32_t* out = to.Row(y - rect.Top);
        int x = rect.Left;
        for (; x < alignedStart; ++x)
            *out++ = BitAt(row, x) ? pixel1 : pixel0;
        for (const std::uint8_t* byte = row + x / 8; x < alignedEnd; x += 8, ++byte) {
            std::memcpy(out, table[*byte >> 4], sizeof table[0]);
            std::memcpy(out + 4, table[*byte & 15], sizeof table[0]);
            out += 8;
        }
        for (; x < rect.Right; ++x)
            *out++ = BitAt(row, x) ? pixel1 : pixel0;
    }
}

BitmapBase::BitmapBase(int width, int height, TColor fill, std::uint32_t opaqueBits)
    : Width_(width), Height_(height), OpaqueBits_(opaqueBits), Slots_{fill, fill}
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    // Whichever storage it ends in must be addressable: 32-bit pixels, rows
    // addressed with pointer differences.
    const std::uint64_t full = std::uint64_t{4} * static_cast<std::uint64_t>(width) *
                               static_cast<std::uint64_t>(height);
    if (full > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        CannotMake();
    CheckBitmapSize(width, height);
}

BitmapBase::~BitmapBase() = default;

void BitmapBase::CannotMake() const
{
    CannotMakeBitmap(Width_, Height_);
}

std::uint32_t BitmapBase::NativePixel(TColor rgb) const
{
    return OpaqueBits_ | (std::uint32_t{RedOf(rgb)} << 16) | (std::uint32_t{GreenOf(rgb)} << 8) |
           BlueOf(rgb);
}

TColor BitmapBase::FromNativePixel(std::uint32_t pixel) const
{
    return RGBToColor(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                      static_cast<std::uint8_t>(pixel));
}

TColor BitmapBase::Pixel(int x, int y) const
{
    Settle();
    if (Full_)
        return FromNativePixel(FullColour().Row(y)[x]);
    if (Blank_)
        return Slots_[0];
    return Slots_[BitAt(BitRow(Bits(), y), x) ? 1 : 0];
}

std::size_t BitmapBase::StorageBytes() const
{
    const auto rows = static_cast<std::size_t>(Height_);
    if (Full_)
        return static_cast<std::size_t>(Width_) * 4 * rows;
    return static_cast<std::size_t>(BitStride(Width_)) * rows;
}

int BitmapBase::SlotFor(TColor rgb)
{
    if (rgb == Slots_[0])
        return 0;
    if (SlotsUsed_ == 2)
        return rgb == Slots_[1] ? 1 : -1;
    Slots_[1] = rgb;
    SlotsUsed_ = 2;
    SlotsChanged();
    return 1;
}

bool BitmapBase::Fits(TColor a, TColor b) const
{
    const auto held = [&](TColor c) { return c == Slots_[0] || (SlotsUsed_ == 2 && c == Slots_[1]); };
    if (SlotsUsed_ == 2)
        return held(a) && held(b);
    // One slot free: room for one colour that is not slot 0's.
    return held(a) || held(b) || a == b;
}

void BitmapBase::Promote()
{
    Settle();
    const PixelRows full = MakeFullColour();
    if (Blank_) {
        const std::uint32_t pixel = NativePixel(Slots_[0]);
        for (int y = 0; y < Height_; ++y)
            std::fill_n(full.Row(y), Width_, pixel);
    } else {
        ExpandBits(Bits(), Bounds(), NativePixel(Slots_[0]), NativePixel(Slots_[1]), full);
    }
    Full_ = true;
    DropBits();
}

void BitmapBase::Paint(const TRect& r, TColor rgb)
{
    if (!Full_) {
        if (r == Bounds()) {
            // Every pixel in one colour: the bitmap is one colour again.
            Slots_[0] = Slots_[1] = rgb;
            SlotsUsed_ = 1;
            SlotsChanged();
            if (!Blank_) {
                BitRows bits = Bits();
                for (int y = 0; y < Height_; ++y)
                    std::memset(BitRow(bits, y), 0, static_cast<std::size_t>(bits.Stride));
                Blank_ = true;
            }
            return;
        }
        const int slot = SlotFor(rgb);
        if (slot >= 0) {
            if (slot == 0 && Blank_)
                return;
            BitRows bits = Bits();
            if (r.Width() == 1) {
                // A column (every tick): one bit per row.
                const auto mask = static_cast<std::uint8_t>(kHighBit >> (r.Left % 8));
                std::uint8_t* byte = BitRow(bits, r.Top) + r.Left / 8;
                if (slot == 1) {
                    for (int y = r.Top; y < r.Bottom; ++y, byte += bits.Stride)
                        *byte = static_cast<std::uint8_t>(*byte | mask);
                } else {
                    for (int y = r.Top; y < r.Bottom; ++y, byte += bits.Stride)
                        *byte = static_cast<std::uint8_t>(*byte & ~mask);
                }
            } else {
                for (int y = r.Top; y < r.Bottom; ++y)
                    WriteBits(BitRow(bits, y), r.Left, r.Right, slot == 1);
            }
            Blank_ = false;
            return;
        }
        Promote();
    }
    const PixelRows full = FullColour();
    const std::uint32_t pixel = NativePixel(rgb);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill_n(full.Row(y) + r.Left, r.Width(), pixel);
}

void BitmapBase::DoFillRect(const TRect& rect, TColor color)
{
    const TRect r = Intersect(rect, Bounds());
    if (!r.IsEmpty())
        Paint(r, Resolve(color));
}

void BitmapBase::DoLine(TPoint from, TPoint to, TColor color)
{
    const TColor rgb = Resolve(color);
    ruler::StepLine(from, to, Width_, Height_, [&](const TRect& run) { Paint(run, rgb); });
}

void BitmapBase::DoTextOut(TPoint at, const std::string& text)
{
    if (text.empty())
        return;
    const TRect r = Intersect(TextBounds(at, text, Font), Bounds());
    if (r.IsEmpty())
        return;
    const TColor ink = Resolve(Font.Color);
    TBrush brush = Brush;
    if (brush.Style != bsClear)
        brush.Color = Resolve(brush.Color);
    if (!Full_ && !Fits(ink, brush.Style != bsClear ? brush.Color : ink))
        Promote();
    if (!Full_) {
        SlotFor(ink);
        if (brush.Style != bsClear)
            SlotFor(brush.Color);
    }

    // The scratch starts as the bitmap's own pixels under the text.
    Settle();
    const PixelRows scratch = TextScratch(r.Width(), r.Height());
    if (Full_) {
        const PixelRows full = FullColour();
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy_n(full.Row(y) + r.Left, r.Width(), scratch.Row(y - r.Top));
    } else if (Blank_) {
        const std::uint32_t pixel = NativePixel(Slots_[0]);
        for (int y = 0; y < r.Height(); ++y)
            std::fill_n(scratch.Row(y), r.Width(), pixel);
    } else {
        ExpandBits(Bits(), r, NativePixel(Slots_[0]), NativePixel(Slots_[1]), scratch);
    }

    RenderText({at.X - r.Left, at.Y - r.Top}, text, Font, ink, brush, r.Width(), r.Height());

    if (!Full_) {
        // Back as bits, unless the toolkit left a colour that is neither
        // slot's (an antialiased edge, say).
        const std::uint32_t rgb0 = NativePixel(Slots_[0]) & kRgbMask;
        const std::uint32_t rgb1 = NativePixel(Slots_[1]) & kRgbMask;
        BitRows bits = Bits();
        bool third = false, any = false;
        for (int y = 0; y < r.Height() && !third; ++y) {
            const std::uint32_t* row = scratch.Row(y);
            std::uint8_t* byte = BitRow(bits, r.Top + y) + r.Left / 8;
            auto mask = static_cast<std::uint8_t>(kHighBit >> (r.Left % 8));
            for (int x = 0; x < r.Width(); ++x) {
                const std::uint32_t rgb = row[x] & kRgbMask;
                // Slot 0 first: while one colour is held, slot 1 is that
                // colour too, but its bits would take the next colour.
                if (rgb == rgb0) {
                    *byte = static_cast<std::uint8_t>(*byte & ~mask);
                } else if (rgb == rgb1) {
                    *byte = static_cast<std::uint8_t>(*byte | mask);
                    any = true;
                } else {
                    third = true;
                    break;
                }
                mask = static_cast<std::uint8_t>(mask >> 1);
                if (mask == 0) {
                    mask = kHighBit;
                    ++byte;
                }
            }
        }
        if (!third) {
            Blank_ = Blank_ && !any;
            return;
        }
        // The rows written so far hold the scratch's own pixels; the
        // promotion keeps them and the copy below overwrites them alike.
        Promote();
    }
    const PixelRows full = FullColour();
    for (int y = 0; y < r.Height(); ++y)
        std::copy_n(scratch.Row(y), r.Width(), full.Row(r.Top + y) + r.Left);
}

}  // namespace ui
