// The software raster keeps the canvas contract, draws sloped lines the same
// whether or not they are clipped, and records text rather than drawing it.
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/CanvasContract.h"
#include "tests/support/RasterCanvas.h"

namespace {

class RasterSurface : public ContractSurface {
public:
    RasterSurface(int width, int height) : Raster_(width, height) {}

    TCanvas& Canvas() override { return Raster_; }
    TColor Pixel(int x, int y) override { return Raster_.Pixel(x, y); }
    int Width() const override { return Raster_.Width(); }
    int Height() const override { return Raster_.Height(); }

private:
    RasterCanvas Raster_;
};

std::unique_ptr<ContractSurface> MakeRasterSurface(int width, int height)
{
    return std::make_unique<RasterSurface>(width, height);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Raster, CanvasContract,
                         ::testing::Values(ContractSurfaceFactory(MakeRasterSurface)));

// A line clipped to a small bitmap must show exactly the pixels the same line
// has on a bitmap large enough to hold it all: clipping skips ahead along the
// line without changing which pixels it picks.
TEST(RasterCanvas, ClippedLinesKeepThePixelsOfTheWholeLine)
{
    struct Case {
        TPoint From, To;
    };
    // Lines on a 300 x 300 bitmap, seen through a 40 x 30 window at (100, 100).
    const std::vector<Case> cases{
        {{0, 0}, {299, 287}},   {{299, 287}, {0, 0}},   {{0, 250}, {240, 0}},
        {{123, 0}, {97, 299}},  {{0, 137}, {299, 101}}, {{60, 90}, {180, 140}},
        {{140, 80}, {80, 140}}, {{115, 298}, {122, 1}}, {{0, 235}, {235, 0}},
    };
    constexpr int kOx = 100, kOy = 100, kW = 40, kH = 30;
    for (const Case& k : cases) {
        SCOPED_TRACE("(" + std::to_string(k.From.X) + ", " + std::to_string(k.From.Y) + ") to (" +
                     std::to_string(k.To.X) + ", " + std::to_string(k.To.Y) + ")");
        RasterCanvas whole(300, 300, clWhite);
        whole.MoveTo(k.From.X, k.From.Y);
        whole.LineTo(k.To.X, k.To.Y);
        RasterCanvas window(kW, kH, clWhite);
        window.MoveTo(k.From.X - kOx, k.From.Y - kOy);
        window.LineTo(k.To.X - kOx, k.To.Y - kOy);
        int inWindow = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(window.Pixel(x, y), whole.Pixel(x + kOx, y + kOy))
                    << "at (" << x << ", " << y << ") of the window";
                inWindow += window.Pixel(x, y) == clBlack;
            }
        // The table is meant to cross the window; a case that misses it
        // would check nothing.
        EXPECT_GT(inWindow, 0);
    }
}

TEST(RasterCanvas, RecordsTextWithTheStateItWasDrawnInAndPaintsNoPixel)
{
    RasterCanvas raster(20, 10, clCream);
    raster.TextOut(-10, 1, "0");
    raster.Brush.Style = bsClear;
    raster.Brush.Color = clBlack;
    raster.Font = TFont{clBlack, "Ms Sans Serif", 8, fpFixed};
    raster.TextOut(40, 1, "50");
    raster.TextOut(INT_MIN, INT_MAX, "");

    const TFont initial{};
    const std::vector<RasterCanvas::TextCall> expected{
        {{-10, 1}, "0", initial, bsSolid, clWhite},
        {{40, 1}, "50", TFont{clBlack, "Ms Sans Serif", 8, fpFixed}, bsClear, clBlack},
        {{INT_MIN, INT_MAX}, "", TFont{clBlack, "Ms Sans Serif", 8, fpFixed}, bsClear, clBlack},
    };
    EXPECT_EQ(raster.TextCalls(), expected);
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            ASSERT_EQ(raster.Pixel(x, y), clCream) << "at (" << x << ", " << y << ")";
}

TEST(RasterCanvas, ReadingOutsideTheBitmapIsAMistake)
{
    const RasterCanvas raster(4, 3);
    EXPECT_EQ(raster.Pixel(3, 2), clWhite);
    for (TPoint p : {TPoint{-1, 0}, TPoint{4, 0}, TPoint{0, -1}, TPoint{0, 3}})
        EXPECT_THROW(raster.Pixel(p.X, p.Y), std::out_of_range) << p.X << ", " << p.Y;
}
