// The window layer's own vocabulary, beside the ruler's (ruler/Types.h):
// cursors, the keys and buttons held during a mouse event, scroll codes,
// and what else only windows speak of.
#pragma once

#include <cstdint>

#include "ruler/Types.h"

constexpr TRect Offset(const TRect& r, std::int32_t dx, std::int32_t dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

constexpr TColor clBtnFace = kSystemColorFlag | 15;

// 16-bit signed cursor identifiers; negative values are the stock shapes.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crSizeWE = -9;  // horizontal two-headed arrow

// Modifier keys and mouse buttons held during a mouse event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;

enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll,
};
