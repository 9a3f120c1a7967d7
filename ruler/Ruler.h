// The ruler strip: one long cream bitmap with a frame, a baseline near the
// top, a tick every 10 pixels hanging below it and a number every 50 pixels
// above it.
//
// The strip is painted exactly once, into a bitmap the window keeps; panning
// only moves that bitmap. So every quantity of the picture lives here, and
// the painting is written against the abstract TCanvas: the window's bitmap
// and the tests' software raster receive the very same calls.
#pragma once

#include <string_view>

#include "ruler/Canvas.h"
#include "ruler/Types.h"

namespace ruler {

// Device pixels of the strip bitmap.
inline constexpr int kStripWidth = 36000;
inline constexpr int kStripHeight = 172;  // also where every tick ends (exclusive)
inline constexpr int kFrameBottomRow = 171;
inline constexpr int kBaselineRow = 13;  // also where every tick starts
inline constexpr int kTickSpacing = 10;
inline constexpr int kLabelSpacing = 50;   // both the pixel step and the value step
inline constexpr int kLabelOffsetX = -10;  // a label's left edge relative to its tick
inline constexpr int kLabelTopRow = 1;

inline constexpr TColor kBackgroundColor = clCream;
inline constexpr TColor kInkColor = clBlack;

inline constexpr std::string_view kLabelFontName = "Ms Sans Serif";
inline constexpr int kLabelFontSize = 8;  // points
inline constexpr TFontPitch kLabelFontPitch = fpFixed;
inline const TFont kLabelFont{kInkColor, std::string(kLabelFontName), kLabelFontSize,
                              kLabelFontPitch};

// The whole strip; the window fills exactly this.
inline constexpr TRect kStripRect{0, 0, kStripWidth, kStripHeight};

// Lines are drawn with the canvas's own pen, which starts out black; the
// picture never sets it, so the two must agree.
static_assert(TPen{}.Color == kInkColor);

// Paints the strip onto `canvas`, which is expected to be a fresh surface of
// kStripWidth x kStripHeight: fills `fill` with the background, then draws
// the frame, baseline, ticks and labels in that order. The frame's right side
// and the last tick lie at x = kStripWidth, just outside such a bitmap, and
// label 0 starts left of it; the canvas clips them, as it clips everything.
// Leaves the canvas with a clear brush and the label font.
void PaintRuler(TCanvas& canvas, const TRect& fill);

}  // namespace ruler
