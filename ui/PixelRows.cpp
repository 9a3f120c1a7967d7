#include "ui/PixelRows.h"

#include <algorithm>
#include <cstring>

namespace ui {

std::ptrdiff_t BitStride(int width)
{
    return static_cast<std::ptrdiff_t>((static_cast<std::int64_t>(width) + 31) / 32 * 4);
}

void ExpandBits(const BitRows& from, const TRect& rect, std::uint32_t pixel0, std::uint32_t pixel1,
                const PixelRows& to)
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
        const std::uint8_t* row = from.Row(y);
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

}  // namespace ui
