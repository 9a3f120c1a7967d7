#include "ui/BitmapBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>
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

// The texts that show whether digits compose: for each digit d,
// "d0d1d2...d9d", so that between them every ordered pair of digits stands
// side by side, each far from where its text starts.
constexpr int kDigits = 10;
constexpr std::size_t kProbeLength = 2 * kDigits + 1;

std::string Probe(int digit)
{
    std::string probe;
    const char d = static_cast<char>('0' + digit);
    for (int other = 0; other < kDigits; ++other) {
        probe += d;
        probe += static_cast<char>('0' + other);
    }
    return probe + d;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() <= kProbeLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pixel a pen position (in 64ths) falls in.
std::int64_t WholePixel(std::int64_t pen64)
{
    return pen64 >= 0 ? pen64 / 64 : -((-pen64 + 63) / 64);
}

bool RowMajor(const TPoint& a, const TPoint& b)
{
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

}  // namespace

// A scale's labels are numbers, hundreds of them in one font, and laying
// each one out through the toolkit cost more than all the rest of the
// strip. So each digit is drawn once, alone, and a number's bits are
// written from its digits' pixels, each digit at the whole pixel where the
// sum of the (fractional) advances before it falls. That is exact only
// where the toolkit draws text that way: no kerning or other shaping
// between digits, each glyph drawn the same wherever it stands, in the ink
// alone (no smoothing). Whether it does is not assumed but seen, once per
// font: the toolkit draws texts holding every pair of digits, and their
// pixels must be exactly the digits' pixels put together. If they are not,
// or for any other text, the toolkit draws as before.
struct BitmapBase::DigitGlyphs {
    TFont Font;
    bool Compose = false;
    std::int64_t Advance[kDigits] = {};  // in 64ths of a pixel
    std::vector<TPoint> Ink[kDigits];  // relative to where the digit is drawn

    // Calls put(x, y) for each pixel the digits of `number` ink when put
    // together at the origin. The check and the drawing both place digits
    // here, so what was checked is what is drawn.
    template <typename Put>
    void Place(const std::string& number, Put put) const
    {
        std::int64_t pen = 0;
        for (const char c : number) {
            const int d = c - '0';
            const std::int64_t left = WholePixel(pen);
            for (const TPoint& p : Ink[d])
                put(left + p.X, std::int64_t{p.Y});
            pen += Advance[d];
        }
    }
};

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

std::optional<std::vector<TPoint>> BitmapBase::InkedBy(const std::string& text, TColor ink)
{
    const TRect r = TextBounds({0, 0}, text, Font);
    if (r.IsEmpty())
        return std::nullopt;
    const PixelRows scratch = TextScratch(r.Width(), r.Height());
    const std::uint32_t inked = NativePixel(ink) & kRgbMask;
    const std::uint32_t paper = NativePixel(ink ^ 0xFFFFFF);
    const std::uint32_t unmarked = paper & kRgbMask;
    for (int y = 0; y < r.Height(); ++y)
        std::fill_n(scratch.Row(y), r.Width(), paper);
    TBrush clear;
    clear.Style = bsClear;
    RenderText({-r.Left, -r.Top}, text, Font, ink, clear, r.Width(), r.Height());
    Settle();
    std::vector<TPoint> pixels;
    for (int y = 0; y < r.Height(); ++y) {
        const std::uint32_t* row = scratch.Row(y);
        for (int x = 0; x < r.Width(); ++x) {
            const std::uint32_t rgb = row[x] & kRgbMask;
            if (rgb == inked)
                pixels.push_back({x + r.Left, y + r.Top});
            else if (rgb != unmarked)
                return std::nullopt;
        }
    }
    return pixels;
}

const BitmapBase::DigitGlyphs& BitmapBase::GlyphsFor(TColor ink)
{
    // Kept for a few fonts, so that labels alternating between fonts do not
    // make their digits again each time.
    constexpr std::size_t kFontsKept = 8;
    for (const auto& kept : Digits_)
        if (kept->Font == Font)
            return *kept;
    if (Digits_.size() == kFontsKept)
        Digits_.erase(Digits_.begin());
    auto glyphs = std::make_unique<DigitGlyphs>();
    glyphs->Font = Font;
    glyphs->Compose = [&] {
        for (int d = 0; d < kDigits; ++d) {
            const std::string digit(1, static_cast<char>('0' + d));
            auto inked = InkedBy(digit, ink);
            if (!inked)
                return false;
            glyphs->Ink[d] = std::move(*inked);
            glyphs->Advance[d] = TextAdvance(digit, Font);
        }
        for (int d = 0; d < kDigits; ++d) {
            const std::string probe = Probe(d);
            const auto drawn = InkedBy(probe, ink);
            if (!drawn)
                return false;
            std::vector<TPoint> composed;
            glyphs->Place(probe, [&](std::int64_t x, std::int64_t y) {
                composed.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
            });
            std::sort(composed.begin(), composed.end(), RowMajor);
            composed.erase(std::unique(composed.begin(), composed.end()), composed.end());
            if (composed != *drawn)
                return false;
        }
        return true;
    }();
    Digits_.push_back(std::move(glyphs));
    return *Digits_.back();
}

bool BitmapBase::StampDigits(TPoint at, const std::string& text, TColor ink)
{
    if (!IsNumber(text))
        return false;
    const DigitGlyphs& glyphs = GlyphsFor(ink);
    if (!glyphs.Compose)
        return false;
    const int slot = SlotFor(ink);
    BitRows bits = Bits();
    bool any = false;
    glyphs.Place(text, [&](std::int64_t dx, std::int64_t dy) {
        const std::int64_t x = at.X + dx;
        const std::int64_t y = at.Y + dy;
        if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
            return;
        WriteBits(BitRow(bits, static_cast<int>(y)), static_cast<int>(x), static_cast<int>(x) + 1, slot == 1);
        any = true;
    });
    Blank_ = Blank_ && !(any && slot == 1);
    return true;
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
    if (!Full_ && brush.Style == bsClear && StampDigits(at, text, ink))
        return;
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
