// The line stepper hands out runs a raster can write as plain fills: one per
// straight line, one per row (or column) for sloped lines, never overlapping,
// in the order the line passes them, and only inside the bitmap.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ruler/Line.h"
#include "tests/support/Printers.h"

namespace {

std::vector<TRect> Runs(TPoint from, TPoint to, int width, int height)
{
    std::vector<TRect> runs;
    ruler::StepLine(from, to, width, height, [&](const TRect& r) { runs.push_back(r); });
    return runs;
}

}  // namespace

TEST(StepLine, StraightLinesAreOneRunCutToTheBitmap)
{
    struct Case {
        TPoint From, To;
        std::vector<TRect> Runs;
    };
    // On a 36000 x 172 strip: the ruler's own lines and their clipped kin.
    const std::vector<Case> cases{
        {{0, 0}, {36000, 0}, {{0, 0, 36000, 1}}},
        {{36000, 0}, {36000, 171}, {}},
        {{36000, 171}, {0, 171}, {{1, 171, 36000, 172}}},
        {{0, 171}, {0, 0}, {{0, 1, 1, 172}}},
        {{10, 13}, {10, 172}, {{10, 13, 11, 172}}},
        {{35990, 13}, {35990, 172}, {{35990, 13, 35991, 172}}},
        {{INT_MIN, 5}, {INT_MAX, 5}, {{0, 5, 36000, 6}}},
        {{7, INT_MAX}, {7, INT_MIN}, {{7, 0, 8, 172}}},
        {{-5, 172}, {50, 172}, {}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("(" + std::to_string(k.From.X) + ", " + std::to_string(k.From.Y) + ") to (" +
                     std::to_string(k.To.X) + ", " + std::to_string(k.To.Y) + ")");
        EXPECT_EQ(Runs(k.From, k.To, 36000, 172), k.Runs);
    }
}

TEST(StepLine, SlopedLinesGiveOneRunPerRowOrColumnInOrder)
{
    struct Case {
        TPoint From, To;
        std::vector<TRect> Runs;
    };
    const std::vector<Case> cases{
        // Eight steps across, two down: halves go away from the start.
        {{0, 0}, {8, 2}, {{0, 0, 2, 1}, {2, 1, 6, 2}, {6, 2, 8, 3}}},
        {{8, 2}, {0, 0}, {{7, 2, 9, 3}, {3, 1, 7, 2}, {1, 0, 3, 1}}},
        // Steep: runs down columns, the second cut at the bottom edge.
        {{1, 0}, {2, 6}, {{1, 0, 2, 3}, {2, 3, 3, 4}}},
        // 45 degrees: one pixel per run.
        {{3, 3}, {0, 0}, {{3, 3, 4, 4}, {2, 2, 3, 3}, {1, 1, 2, 2}}},
        // Clipped on both ends to the 10 x 4 bitmap.
        {{-4, -2}, {16, 8}, {{0, 0, 1, 1}, {1, 1, 3, 2}, {3, 2, 5, 3}, {5, 3, 7, 4}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("(" + std::to_string(k.From.X) + ", " + std::to_string(k.From.Y) + ") to (" +
                     std::to_string(k.To.X) + ", " + std::to_string(k.To.Y) + ")");
        EXPECT_EQ(Runs(k.From, k.To, 10, 4), k.Runs);
    }
}

TEST(StepLine, AnEmptyBitmapGetsNoRuns)
{
    EXPECT_TRUE(Runs({0, 0}, {10, 0}, 0, 5).empty());
    EXPECT_TRUE(Runs({0, 0}, {0, 10}, 5, 0).empty());
}
