// What FormCreate leaves in Image1's bitmap, read back from the backend's
// own bitmap.
#include <string>
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

constexpr TColor kBlack = 0;
constexpr int kStrip = 36000;
constexpr int kHigh = 172;

// Every pixel of `area` in `bitmap` is `colour`; names the first that is not.
::testing::AssertionResult AllOf(const TBitmap& bitmap, const TRect& area, TColor colour)
{
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (bitmap.Pixel(x, y) != colour)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is 0x" << std::hex << bitmap.Pixel(x, y)
                       << ", not 0x" << colour;
    return ::testing::AssertionSuccess();
}

using Ruler = MainWindow;

TEST_F(Ruler, FormCreateWidensTheStripAndLeavesItsOffset)
{
    EXPECT_EQ(Form1->Panel1->Width(), kStrip);
    EXPECT_EQ(Form1->Image1->Width(), kStrip);
    EXPECT_EQ(Form1->Panel1->Left(), 0);
    // Only the widths: the rest stays as loaded.
    EXPECT_EQ(Form1->Panel1->Height(), kHigh);
    EXPECT_EQ(Form1->Image1->BoundsRect(), (TRect{0, 0, kStrip, kHigh}));
    EXPECT_EQ(Form1->PanelBase->Width(), 991);
    EXPECT_EQ(R, (TRect{0, 0, kStrip, kHigh}));
    ASSERT_NE(Form1->Image1->Bitmap(), nullptr);
    EXPECT_EQ(Form1->Image1->Bitmap()->Width(), kStrip);
    EXPECT_EQ(Form1->Image1->Bitmap()->Height(), kHigh);
}

TEST_F(Ruler, BitmapShowsFrameBaselineAndTicksWithNoRightBorder)
{
    const TBitmap* bitmap = Form1->Image1->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Width(), kStrip);
    ASSERT_EQ(bitmap->Height(), kHigh);

    struct Area {
        const char* What;
        TRect Where;
        TColor Colour;
    };
    const std::vector<Area> areas{
        {"top frame row 0", {0, 0, kStrip, 1}, kBlack},
        {"baseline row 13", {0, 13, kStrip, 14}, kBlack},
        {"bottom frame row 171", {0, 171, kStrip, 172}, kBlack},
        {"left frame column 0", {0, 0, 1, kHigh}, kBlack},
        {"no right border at (35999, 100)", {35999, 100, 36000, 101}, clCream},
        {"last tick, column 35990, rows 13..171", {35990, 13, 35991, 172}, kBlack},
        {"between the last tick and the end, column 35995", {35995, 14, 35996, 171}, clCream},
        {"first tick, column 10, rows 13..171", {10, 13, 11, 172}, kBlack},
        {"column 5, between the frame and the first tick", {5, 14, 6, 171}, clCream},
    };
    for (const Area& a : areas)
        EXPECT_TRUE(AllOf(*bitmap, a.Where, a.Colour)) << a.What;
}

// The labels stand above the baseline; the first whose left edge lies
// inside the strip is "50", at x = 40. Its glyphs depend on the font the
// system picks, so only where ink may and may not be is checked.
TEST_F(Ruler, FirstVisibleLabelStartsAtColumn40AboveTheBaseline)
{
    const TBitmap* bitmap = Form1->Image1->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    auto inkIn = [&](const TRect& r) {
        int ink = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                ink += bitmap->Pixel(x, y) != clCream ? 1 : 0;
        return ink;
    };
    // The label "0" starts at x = -10; an 8-point label two cells wide
    // ends well before the next one.
    EXPECT_EQ(inkIn({1, 1, 38, 13}), 0) << "ink between the labels 0 and 50";
    EXPECT_GT(inkIn({40, 1, 50, 13}), 0) << "no label at x = 40";
    EXPECT_GT(inkIn({35940, 1, 35990, 13}), 0) << "no label 35950 at x = 35940";
    EXPECT_GT(inkIn({35990, 1, 36000, 13}), 0) << "no start of the label 36000 at x = 35990";
}

}  // namespace
