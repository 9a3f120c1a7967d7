// The stored layout is in 96-DPI pixels and follows the monitor's DPI; the
// values the program's code uses are device pixels and do not.
#include "tests/app/AppFixture.h"

namespace {

using Dpi = MainWindow;

TEST_F(Dpi, MovingTo192DpiScalesTheLayoutButNotTheCodesValues)
{
    Form1->HandleDpiChanged(192);
    EXPECT_EQ(Form1->CurrentDpi(), 192);
    EXPECT_EQ(Form1->ClientWidth(), 1988);
    EXPECT_EQ(Form1->ClientHeight(), 390);
    const auto native = testplatform::NativeClientSize(*Form1);
    EXPECT_EQ(native.Width, 1988);
    EXPECT_EQ(native.Height, 390);
    EXPECT_EQ(Form1->PanelBase->BoundsRect(), (TRect{0, 0, 1982, 344}));
    EXPECT_EQ(Form1->ScrollBar1->BoundsRect(), (TRect{4, 348, 4 + 1968, 348 + 34}));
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
    EXPECT_EQ(Form1->Panel1->Left(), 1982 - 36000);
    Form1->HandleMouseUp(mbLeft, 0, -80000, 100);
    // A press in the label band is judged in device pixels too.
    Form1->HandleMouseDown(mbLeft, ssLeft, 500, 23);
    EXPECT_FALSE(Captura);
    Form1->HandleMouseUp(mbLeft, 0, 500, 23);
}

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

TEST_F(Dpi, MovingBackTo96RestoresTheStoredLayout)
{
    Form1->HandleDpiChanged(192);
    Form1->HandleDpiChanged(96);
    EXPECT_EQ(Form1->CurrentDpi(), 96);
    EXPECT_EQ(Form1->ClientWidth(), 994);
    EXPECT_EQ(Form1->ClientHeight(), 195);
    const auto native = testplatform::NativeClientSize(*Form1);
    EXPECT_EQ(native.Width, 994);
    EXPECT_EQ(native.Height, 195);
    EXPECT_EQ(Form1->PanelBase->BoundsRect(), (TRect{0, 0, 991, 172}));
    EXPECT_EQ(Form1->ScrollBar1->BoundsRect(), (TRect{2, 174, 986, 191}));
    EXPECT_EQ(Form1->Panel1->Width(), 36000);
}

}  // namespace
