// Qt's logical units against the layer's device pixels, at the ratios a
// window system may give a window: positions land in the pixel they were
// aimed at, repaints cover every pixel asked for, and a layout scaled for
// the ratio's DPI comes back exactly.
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "ui/qt/DevicePixels.h"

namespace {

using ui::qt::DevicePixels;

class AtRatio : public ::testing::TestWithParam<double> {};

// How a Wayland compositor hands a surface position over: the nearest
// 1/256 of a logical unit.
double AsSent(double logical)
{
    return std::round(logical * 256) / 256;
}

TEST_P(AtRatio, APositionLandsInThePixelItWasAimedAt)
{
    const DevicePixels units(GetParam());
    for (int x = -64; x < 2100; ++x) {
        const double corner = AsSent(x / GetParam());
        const double middle = AsSent((x + 0.5) / GetParam());
        ASSERT_EQ(units.ToDevice(QPointF(corner, middle)).X, x) << "corner of pixel " << x;
        ASSERT_EQ(units.ToDevice(QPointF(middle, corner)).Y, x) << "middle of pixel " << x;
    }
}

TEST_P(AtRatio, ARepaintCoversEveryPixelAskedFor)
{
    const DevicePixels units(GetParam());
    for (const TRect& device :
         {TRect{0, 0, 1, 1}, TRect{3, 5, 4, 6}, TRect{7, 1, 991, 173}, TRect{1, 1, 1988, 390}}) {
        const QRect logical = units.Covering(device);
        const TRect back = units.Covering(logical);
        EXPECT_LE(back.Left, device.Left);
        EXPECT_LE(back.Top, device.Top);
        EXPECT_GE(back.Right, device.Right);
        EXPECT_GE(back.Bottom, device.Bottom);
        // No more than one logical unit's worth beyond it on any side.
        EXPECT_GT(back.Left + GetParam(), device.Left);
        EXPECT_LT(back.Right - GetParam(), device.Right);
        const QRegion region =
            units.Covering(QRegion(logical) + QRegion(logical.translated(0, 400)));
        EXPECT_TRUE(
            region.contains(QRect(device.Left, device.Top, device.Width(), device.Height())));
    }
}

// A fractional ratio's layout need not fall on whole logical units.
class AtWholeRatio : public ::testing::TestWithParam<int> {};

TEST_P(AtWholeRatio, TheLayoutAtTheRatiosDpiComesBackExactly)
{
    const int r = GetParam();
    const DevicePixels units(r);
    // The form, the viewport and the scroll bar, scaled from 96 DPI.
    for (const TRect& at96 :
         {TRect{0, 0, 994, 195}, TRect{0, 0, 991, 172}, TRect{2, 174, 986, 191}}) {
        const TRect device{at96.Left * r, at96.Top * r, at96.Right * r, at96.Bottom * r};
        const QRect logical = units.ToLogical(device);
        EXPECT_EQ(logical, QRect(at96.Left, at96.Top, at96.Width(), at96.Height()));
        const TRect back = units.Covering(logical);
        EXPECT_EQ(back.Left, device.Left);
        EXPECT_EQ(back.Top, device.Top);
        EXPECT_EQ(back.Right, device.Right);
        EXPECT_EQ(back.Bottom, device.Bottom);
        EXPECT_EQ(units.ToLogical(device.Width(), device.Height()), logical.size());
        EXPECT_EQ(units.ToDevice(logical.width()), device.Width());
    }
}

// The window system echoes the logical size a client asked for. Where that
// size spans a fractional number of device pixels, the window system may
// round it to the device size the layer asked for, which must then come
// back unchanged; where it spans a whole number (an odd size asked for at a
// whole ratio: a layout rescaled from a fractional one), the window has
// that many, and the layer must be told so, or a row of it goes unpainted.
TEST(DevicePixels, TheClientSizeComesBackAsAskedWhereTheWindowMayHaveIt)
{
    struct Case {
        double Ratio;
        QSize Asked;
        QSize Logical;
        QSize Device;
    };
    for (const Case& c : {Case{1.0, {994, 195}, {994, 195}, {994, 195}},
                          Case{1.25, {1243, 244}, {994, 195}, {1243, 244}},
                          Case{1.5, {1491, 292}, {994, 195}, {1491, 292}},
                          Case{1.75, {1740, 341}, {994, 195}, {1740, 341}},
                          Case{2.0, {1988, 390}, {994, 195}, {1988, 390}},
                          Case{2.0, {1988, 391}, {994, 196}, {1988, 392}},
                          Case{3.0, {2982, 586}, {994, 195}, {2982, 585}}}) {
        const DevicePixels units(c.Ratio);
        const QSize logical = units.ToLogical(c.Asked.width(), c.Asked.height());
        ASSERT_EQ(logical, c.Logical) << "ratio " << c.Ratio;
        EXPECT_EQ(units.ToDevice(logical, c.Asked), c.Device) << "ratio " << c.Ratio;
        // Any other size is the window system's own, converted; so is any
        // size before one was asked for.
        const QSize other = logical + QSize(7, 3);
        const QSize converted(units.ToDevice(other.width()), units.ToDevice(other.height()));
        EXPECT_EQ(units.ToDevice(other, c.Asked), converted) << "ratio " << c.Ratio;
        EXPECT_EQ(units.ToDevice(other, QSize()), converted) << "ratio " << c.Ratio;
    }
}

// A widget's mouse position is the window's rounded to a whole logical unit;
// the window's own is taken where it is that one, and never a stale one.
TEST_P(AtRatio, AnExactPositionIsTakenOnlyForTheEventItBelongsTo)
{
    const DevicePixels units(GetParam());
    for (int x = 0; x < 400; ++x) {
        const QPointF exact(AsSent((x + 0.5) / GetParam()), AsSent(7.5 / GetParam()));
        const QPointF rounded(std::round(exact.x()), std::round(exact.y()));
        ASSERT_EQ(units.ToDevice(rounded, exact).X, x) << "pixel " << x;
        // A position left from an earlier event, a unit or more away.
        const QPointF stale = exact + QPointF(1.5, 0);
        ASSERT_EQ(units.ToDevice(rounded, stale), units.ToDevice(rounded)) << "pixel " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(DevicePixels, AtRatio, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& paramInfo) {
                             return "Ratio" +
                                    std::to_string(static_cast<int>(paramInfo.param * 100));
                         });
INSTANTIATE_TEST_SUITE_P(DevicePixels, AtWholeRatio, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return "Ratio" + std::to_string(paramInfo.param);
                         });

TEST(DevicePixels, ANonsenseRatioCountsAsOne)
{
    EXPECT_EQ(DevicePixels(0).Ratio(), 1);
    EXPECT_EQ(DevicePixels(-2).Ratio(), 1);
}

}  // namespace
