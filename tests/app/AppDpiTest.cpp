// The stored layout is in 96-DPI pixels and follows the monitor's DPI; the
// values the program's code uses are device pixels and do not.
#include <ostream>
#include <vector>

#include "tests/app/AppFixture.h"
#include "tests/support/Printers.h"

namespace {

using Dpi = MainWindow;

// Where a run of DPI changes leaves the window, from the stored layout at
// 96 DPI.
struct LayoutCase {
    const char* Name;
    std::vector<int> Changes;  // the DPIs the window is moved to, in order
    int ClientWidth, ClientHeight;
    TRect PanelBase, ScrollBar1;

    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }
};

class LayoutAtDpi : public MainWindow, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutAtDpi, ScalesTheLayoutButNotTheCodesValues)
{
    const LayoutCase& c = GetParam();
    for (const int dpi : c.Changes)
        Form1->HandleDpiChanged(dpi);
    EXPECT_EQ(Form1->CurrentDpi(), c.Changes.back());
    EXPECT_EQ(Form1->ClientWidth(), c.ClientWidth);
    EXPECT_EQ(Form1->ClientHeight(), c.ClientHeight);
    const auto native = testplatform::NativeClientSize(*Form1);
    EXPECT_EQ(native.Width, c.ClientWidth);
    EXPECT_EQ(native.Height, c.ClientHeight);
    EXPECT_EQ(Form1->PanelBase->BoundsRect(), c.PanelBase);
    EXPECT_EQ(Form1->ScrollBar1->BoundsRect(), c.ScrollBar1);
    // FormCreate widened the strip in device pixels.
    EXPECT_EQ(Form1->Panel1->Width(), 36000);
    // Scroll settings are not lengths.
    EXPECT_EQ(Form1->ScrollBar1->Max(), 36000);
    EXPECT_EQ(Form1->ScrollBar1->SmallChange(), 10);
    EXPECT_EQ(Form1->ScrollBar1->LargeChange(), 50);
    // The bitmap was drawn once, in device pixels, and stays as drawn.
    EXPECT_EQ(Form1->Image1->Bitmap()->Width(), 36000);
    EXPECT_EQ(Form1->Image1->Bitmap()->Height(), 172);

    // The drag bound is the viewport's width less 36000 device pixels.
    Form1->HandleMouseDown(mbLeft, ssLeft, 900, 100);
    Form1->HandleMouseMove(ssLeft, -80000, 100);
    EXPECT_EQ(Form1->Panel1->Left(), c.PanelBase.Width() - 36000);
    Form1->HandleMouseUp(mbLeft, 0, -80000, 100);
    // A press in the label band is judged in device pixels too.
    Form1->HandleMouseDown(mbLeft, ssLeft, 500, 23);
    EXPECT_FALSE(Captura);
    Form1->HandleMouseUp(mbLeft, 0, 500, 23);
}

INSTANTIATE_TEST_SUITE_P(
    Dpi, LayoutAtDpi,
    ::testing::Values(
        LayoutCase{"MovedTo192", {192}, 1988, 390, {0, 0, 1982, 344}, {4, 348, 4 + 1968, 348 + 34}},
        LayoutCase{"MovedTo192AndBackTo96RestoresTheStoredLayout",
                   {192, 96},
                   994,
                   195,
                   {0, 0, 991, 172},
                   {2, 174, 986, 191}}),
    [](const ::testing::TestParamInfo<LayoutCase>& paramInfo) { return paramInfo.param.Name; });

TEST_F(Dpi, WhatTheProgramSetIsNotScaled)
{
    // FormCreate widened the strip; a drag moved it.
    Form1->HandleMouseDown(mbLeft, ssLeft, 600, 100);
    Form1->HandleMouseMove(ssLeft, 100, 100);
    Form1->HandleMouseUp(mbLeft, 0, 100, 100);
    ASSERT_EQ(Form1->Panel1->Left(), -500);

    for (const int dpi : {192, 96}) {
        SCOPED_TRACE(dpi);
        Form1->HandleDpiChanged(dpi);
        EXPECT_EQ(Form1->Panel1->Left(), -500);
        EXPECT_EQ(Form1->Panel1->Width(), 36000);
        EXPECT_EQ(Form1->Image1->Width(), 36000);
        // Heights came from the stored layout and follow the DPI.
        EXPECT_EQ(Form1->Panel1->Height(), 172 * dpi / 96);
        EXPECT_EQ(Form1->Image1->Height(), 172 * dpi / 96);
    }
}

}  // namespace
