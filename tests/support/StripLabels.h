// What the strip's labels must be at every scale, whoever drew them: each
// inside its band between the frame and the baseline (rows 1 to 12), ending
// before the next one's left edge, and nothing below the baseline but the
// ticks and the frame, so that no number is struck through by the baseline
// or runs into its neighbour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "ruler/Ruler.h"

namespace strip {

// `inked(x, y)`: the strip's pixel at (x, y) is anything but the
// background. Names the first fault.
template <typename Inked>::testing::AssertionResult LabelsStandInTheirBand(Inked inked)
{
    using namespace ruler;
    constexpr int kBandTop = kLabelTopRow, kBandBottom = kBaselineRow;  // rows [1, 13)
    for (int v = 0; v <= kStripWidth; v += kLabelSpacing) {
        const int left = v + kLabelOffsetX;
        // The last column of the label's 50 stays blank, apart from the next.
        const int gap = left + kLabelSpacing - 1;
        for (int y = kBandTop; gap >= 1 && gap < kStripWidth && y < kBandBottom; ++y)
            if (inked(gap, y))
                return ::testing::AssertionFailure()
                       << "the label " << v << " reaches the next one's cell at (" << gap << ", "
                       << y << ")";
        // Every label from 50 on shows; 0 starts left of the strip.
        bool shown = v == 0;
        for (int x = std::max(left, 1); !shown && x < std::min(gap, kStripWidth); ++x)
            for (int y = kBandTop; !shown && y < kBandBottom; ++y)
                shown = inked(x, y);
        if (!shown)
            return ::testing::AssertionFailure() << "no ink of the label " << v << " in rows "
                                                 << kBandTop << " to " << kBandBottom - 1;
    }
    for (int x = 1; x < kStripWidth; ++x) {
        if (x % kTickSpacing == 0)
            continue;
        for (int y = kBaselineRow + 1; y < kFrameBottomRow; ++y)
            if (inked(x, y))
                return ::testing::AssertionFailure()
                       << "ink below the baseline between the ticks at (" << x << ", " << y
                       << "): a label crosses row " << kBaselineRow;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace strip
