// The vocabulary the ruler draws and pans in: points, rectangles, colours,
// the canvas's brush and font settings, mouse buttons.
//
// Kept free of any window toolkit so that the ruler builds and is tested
// without one; the backends translate these values into their own. What
// only the window layer speaks of (cursors, shift states, scroll codes) is
// in ui/Types.h.
#pragma once

#include <cstdint>
#include <string>

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive: a rectangle covers Left <= x < Right and
// Top <= y < Bottom, so (0, 0, 36000, 172) is exactly 36000 x 172 pixels.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr std::int32_t Width() const { return Right - Left; }
    constexpr std::int32_t Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const
    {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }

    friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
            a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
    return r.IsEmpty() ? TRect{} : r;
}

// $00BBGGRR: red in the low byte. A value with the high bit set names a
// system colour instead, by the index the backend resolves (the Win32
// GetSysColor indices, which the Qt backend maps onto its palette).
using TColor = std::int32_t;

constexpr TColor RGBToColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr std::uint8_t RedOf(TColor c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(TColor c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(TColor c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

constexpr TColor kSystemColorFlag = static_cast<TColor>(0x80000000u);
constexpr bool IsSystemColor(TColor c)
{
    return (c & kSystemColorFlag) != 0;
}
constexpr int SystemColorIndex(TColor c)
{
    return c & 0xFF;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clCream = 0xF0FBFF;  // red 255, green 251, blue 240
constexpr TColor clWindowText = kSystemColorFlag | 8;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TBrushStyle { bsSolid, bsClear };
enum TFontPitch { fpDefault, fpVariable, fpFixed };

// Decimal text of n: a minus sign only for negative values, no grouping,
// no padding.
std::string IntToStr(std::int64_t n);
