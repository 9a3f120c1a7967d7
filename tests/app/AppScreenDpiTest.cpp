// Form1 made on a real X server whose screen has the DPI in RULER_TEST_DPI
// (run through on-xvfb.sh): the stored layout is scaled to it when the
// window is created, before FormCreate, whose device pixels are not.
#include <cstdlib>

#include "tests/app/AppFixture.h"
#include "tests/support/StripLabels.h"

namespace {

int ScreenDpi()
{
    const char* dpi = std::getenv("RULER_TEST_DPI");
    return dpi != nullptr ? std::atoi(dpi) : 0;
}

class ScreenDpiWindow : public MainWindow {
protected:
    void SetUp() override
    {
        Dpi = ScreenDpi();
        ASSERT_GT(Dpi, 0) << "RULER_TEST_DPI is not set; run through on-xvfb.sh";
        // Not MainWindow::SetUp, which expects 96 DPI.
        Captura = false;
        testplatform::TakeErrorBoxMessages();
        Application->CreateForm(Form1);
        ASSERT_NE(Form1, nullptr);
    }
    // To the nearest pixel, halves up, as the layout is scaled.
    int Scaled(int v) const { return (v * Dpi + 48) / 96; }

    int Dpi = 0;
};

TEST_F(ScreenDpiWindow, LayoutIsScaledToTheScreenAndTheRulerStaysInDevicePixels)
{
    EXPECT_EQ(Screen->PixelsPerInch(), Dpi);
    EXPECT_EQ(Form1->CurrentDpi(), Dpi);
    EXPECT_EQ(Form1->ClientWidth(), Scaled(994));
    EXPECT_EQ(Form1->ClientHeight(), Scaled(195));
    EXPECT_EQ(Form1->PanelBase->BoundsRect(), (TRect{0, 0, Scaled(991), Scaled(172)}));
    EXPECT_EQ(Form1->ScrollBar1->BoundsRect(),
              (TRect{Scaled(2), Scaled(174), Scaled(2 + 984), Scaled(174 + 17)}));

    Form1->Show();
    testplatform::PumpEvents();
    ASSERT_TRUE(testplatform::IsShown(*Form1));
    const auto native = testplatform::NativeClientSize(*Form1);
    EXPECT_EQ(native.Width, Scaled(994));
    EXPECT_EQ(native.Height, Scaled(195));

    // FormCreate ran after the scaling: its widths are device pixels, and
    // the bitmap took the image's scaled height.
    EXPECT_EQ(Form1->Panel1->Width(), 36000);
    EXPECT_EQ(Form1->Image1->Width(), 36000);
    const TBitmap* bitmap = Form1->Image1->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 36000);
    EXPECT_EQ(bitmap->Height(), Scaled(172));
    // The ruler in its top 172 rows, cream below.
    EXPECT_EQ(bitmap->Pixel(20000, 171), 0);
    EXPECT_EQ(bitmap->Pixel(20000, 13), 0);
    EXPECT_EQ(bitmap->Pixel(10, 171), 0);
    EXPECT_EQ(bitmap->Pixel(35999, 100), clCream);
    // The numbers as at 96 DPI, whatever the screen's.
    EXPECT_TRUE(strip::LabelsStandInTheirBand(
        [&](int x, int y) { return bitmap->Pixel(x, y) != clCream; }));
    for (int y = 172; y < bitmap->Height(); ++y) {
        ASSERT_EQ(bitmap->Pixel(10, y), clCream) << "row " << y;
        ASSERT_EQ(bitmap->Pixel(0, y), clCream) << "row " << y;
    }

    // The drag bound is the scaled viewport less 36000 device pixels.
    Form1->HandleMouseDown(mbLeft, ssLeft, 900, 100);
    Form1->HandleMouseMove(ssLeft, -80000, 100);
    Form1->HandleMouseUp(mbLeft, 0, -80000, 100);
    EXPECT_EQ(Form1->Panel1->Left(), Scaled(991) - 36000);
}

}  // namespace
