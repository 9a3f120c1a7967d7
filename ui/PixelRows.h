// The two layouts a bitmap's pixels take, and the one way bits are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ruler/Types.h"

namespace ui {

// Rows of one bit per pixel, the leftmost pixel in a byte's highest bit (the
// layout of a 1-bpp DIB and of QImage::Format_Mono). A set bit is slot 1.
struct BitRows {
    std::uint8_t* First = nullptr;
    std::ptrdiff_t Stride = 0;  // bytes from one row to the next

    std::uint8_t* Row(int y) const { return First + y * Stride; }
};

// Rows of 32-bit pixels, 0x??RRGGBB: blue in the low byte, the top byte
// whatever the backend's format keeps there.
struct PixelRows {
    std::uint32_t* First = nullptr;
    std::ptrdiff_t Stride = 0;  // bytes from one row to the next

    std::uint32_t* Row(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(First) +
                                                y * Stride);
    }
};

// A backend's 32-bit pixel values.
struct PixelFormat {
    std::uint32_t OpaqueBits = 0;  // what the top byte holds

    std::uint32_t Of(TColor rgb) const
    {
        return OpaqueBits | (std::uint32_t{RedOf(rgb)} << 16) | (std::uint32_t{GreenOf(rgb)} << 8) |
               BlueOf(rgb);
    }
    static TColor ColourOf(std::uint32_t pixel)
    {
        return RGBToColor(static_cast<std::uint8_t>(pixel >> 16),
                          static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel));
    }
    // The colour of a pixel, whatever its top byte holds.
    static std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0x00FFFFFFu; }
};

// Bytes per row of a two-colour bitmap: whole 32-bit words, as DIBs have it.
std::ptrdiff_t BitStride(int width);

inline bool BitAt(const std::uint8_t* row, int x)
{
    return (row[x / 8] & (0x80u >> (x % 8))) != 0;
}

// Sets (slot 1) or clears (slot 0) the bits of `rect`, which lies inside the
// rows. Inline: a column of one bit per row, or a single pixel, then costs
// what a hand-written loop would.
inline void WriteBits(const BitRows& bits, const TRect& rect, bool set)
{
    if (rect.IsEmpty())
        return;
    const int first = rect.Left / 8;
    const int last = (rect.Right - 1) / 8;
    const auto head = static_cast<std::uint8_t>(0xFF >> (rect.Left % 8));
    const auto tail = static_cast<std::uint8_t>(0xFF << (7 - (rect.Right - 1) % 8));
    const std::uint8_t fill = set ? 0xFF : 0x00;
    const auto put = [fill](std::uint8_t* byte, std::uint8_t mask) {
        *byte = static_cast<std::uint8_t>((*byte & ~mask) | (fill & mask));
    };
    std::uint8_t* row = bits.Row(rect.Top);
    if (first == last) {
        const auto mask = static_cast<std::uint8_t>(head & tail);
        std::uint8_t* byte = row + first;
        if (set) {
            for (int y = rect.Top; y < rect.Bottom; ++y, byte += bits.Stride)
                *byte = static_cast<std::uint8_t>(*byte | mask);
        } else {
            for (int y = rect.Top; y < rect.Bottom; ++y, byte += bits.Stride)
                *byte = static_cast<std::uint8_t>(*byte & ~mask);
        }
        return;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y, row += bits.Stride) {
        put(row + first, head);
        std::memset(row + first + 1, fill, static_cast<std::size_t>(last - first - 1));
        put(row + last, tail);
    }
}

// Writes `rect` of two-colour pixels as 32-bit pixels, slot 0 as `pixel0`
// and slot 1 as `pixel1`, to `to` (whose row 0, column 0 receives the
// rectangle's top-left pixel). The rectangle may start at any bit.
void ExpandBits(const BitRows& from, const TRect& rect, std::uint32_t pixel0, std::uint32_t pixel1,
                const PixelRows& to);

}  // namespace ui
