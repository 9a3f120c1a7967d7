// The finished strip bitmap, painted once on the software raster exactly as
// the window paints its own, then read back pixel by pixel.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ruler/Ruler.h"
#include "tests/support/RasterCanvas.h"

namespace {

// Expected values are written out here rather than taken from the ruler's
// own constants, so that a wrong constant shows up as a wrong picture.
constexpr int kWidth = 36000;
constexpr int kHeight = 172;
constexpr TColor kCream = RGBToColor(255, 251, 240);
constexpr TColor kBlack = RGBToColor(0, 0, 0);
// What the bitmap holds before painting: neither of the ruler's colours, so a
// pixel the fill missed stands out.
constexpr TColor kUnpainted = RGBToColor(1, 2, 3);

class RulerPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Strip = new RasterCanvas(kWidth, kHeight, kUnpainted);
        TRect R = ruler::kStripRect;
        ruler::PaintRuler(*Strip, R);
    }
    static void TearDownTestSuite()
    {
        delete Strip;
        Strip = nullptr;
    }

    static RasterCanvas* Strip;
};

RasterCanvas* RulerPicture::Strip = nullptr;

TEST_F(RulerPicture, LandmarksHaveTheirColours)
{
    struct Area {
        const char* What;
        TRect Rect;
        TColor Colour;
    };
    const std::vector<Area> areas{
        {"top frame row", {0, 0, kWidth, 1}, kBlack},
        {"baseline row", {0, 13, kWidth, 14}, kBlack},
        {"bottom frame row", {0, 171, kWidth, 172}, kBlack},
        {"left frame column", {0, 0, 1, kHeight}, kBlack},
        {"no right frame: last column below the baseline", {35999, 14, 36000, 171}, kCream},
        {"pixel (35999, 100)", {35999, 100, 36000, 101}, kCream},
        {"last tick, column 35990", {35990, 13, 35991, 172}, kBlack},
        {"between the last ticks, column 35995", {35995, 14, 35996, 171}, kCream},
        {"first tick, column 10", {10, 13, 11, 172}, kBlack},
        {"before the first tick, column 5", {5, 14, 6, 171}, kCream},
        {"ticks stop at the baseline: column 10 above it", {10, 1, 11, 13}, kCream},
        {"label band, whose text is recorded, not drawn", {1, 1, kWidth, 13}, kCream},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.What);
        int wrong = 0;
        for (int y = a.Rect.Top; y < a.Rect.Bottom; ++y)
            for (int x = a.Rect.Left; x < a.Rect.Right; ++x)
                if (Strip->Pixel(x, y) != a.Colour && ++wrong <= 5)
                    ADD_FAILURE() << "(" << x << ", " << y << ") is 0x" << std::hex
                                  << Strip->Pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RulerPicture, HasExactly3599TickColumnsEveryTenPixels)
{
    std::vector<int> ticks;
    for (int x = 1; x < kWidth; ++x)
        if (Strip->Pixel(x, 100) == kBlack)
            ticks.push_back(x);
    ASSERT_EQ(ticks.size(), 3599u);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        ASSERT_EQ(ticks[i], 10 * static_cast<int>(i + 1)) << "tick number " << i + 1;
}

// The whole picture against its description: black on the frame rows and
// column 0, on the baseline, and on every tenth column from the baseline
// down; cream everywhere else.
TEST_F(RulerPicture, EveryOtherPixelIsCream)
{
    long wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool black = y == 0 || y == 13 || y == 171 || x == 0 || (x % 10 == 0 && y >= 13);
            const TColor want = black ? kBlack : kCream;
            if (Strip->Pixel(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") is 0x" << std::hex
                              << Strip->Pixel(x, y) << ", expected 0x" << want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RulerPicture, Labels0To36000StandTenPixelsLeftOfTheirTicks)
{
    const TFont labelFont{kBlack, "Ms Sans Serif", 8, fpFixed};
    const auto& calls = Strip->TextCalls();
    ASSERT_EQ(calls.size(), 721u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int v = 50 * static_cast<int>(i);
        const RasterCanvas::TextCall& call = calls[i];
        SCOPED_TRACE("label number " + std::to_string(i));
        // One wrong label is usually all of them wrong: stop at the first.
        ASSERT_EQ(call.At, (TPoint{v - 10, 1}));
        ASSERT_EQ(call.Text, std::to_string(v));
        ASSERT_EQ(call.Font, labelFont);
        ASSERT_EQ(call.BrushStyle, bsClear);
    }
    EXPECT_EQ(calls.front().Text, "0");
    EXPECT_EQ(calls.back().Text, "36000");
    EXPECT_EQ(calls.back().At, (TPoint{35990, 1}));
}

TEST_F(RulerPicture, FirstLabelStartingInsideTheBitmapReads50At40)
{
    const auto& calls = Strip->TextCalls();
    const auto first = std::find_if(calls.begin(), calls.end(),
                                    [](const RasterCanvas::TextCall& c) { return c.At.X >= 0; });
    ASSERT_NE(first, calls.end());
    EXPECT_EQ(first->Text, "50");
    EXPECT_EQ(first->At, (TPoint{40, 1}));
}

// The fill covers the rectangle it is given and nothing more; the lines do
// not depend on it.
TEST(RulerFill, PaintsTheGivenRectangleOnly)
{
    RasterCanvas strip(kWidth, kHeight, kUnpainted);
    ruler::PaintRuler(strip, TRect{0, 0, 100, kHeight});
    EXPECT_EQ(strip.Pixel(55, 100), kCream);
    EXPECT_EQ(strip.Pixel(99, 100), kCream);
    EXPECT_EQ(strip.Pixel(100, 100), kBlack) << "tick at 100";
    EXPECT_EQ(strip.Pixel(101, 100), kUnpainted);
    EXPECT_EQ(strip.Pixel(35999, 100), kUnpainted);
    EXPECT_EQ(strip.Pixel(35999, 13), kBlack) << "baseline";
}

}  // namespace
