// The main window as its stored layout makes it, and what it shows.
#include "tests/app/AppFixture.h"
#include "tests/app/PixelSurface.h"
#include "ui/Backend.h"

namespace {

using Layout = MainWindow;

TEST_F(Layout, WindowIsAsStored)
{
    EXPECT_EQ(Form1->Caption(), "Form1");
    EXPECT_EQ(Form1->Name, "Form1");
    EXPECT_EQ(Form1->ClientWidth(), 994);
    EXPECT_EQ(Form1->ClientHeight(), 195);
    EXPECT_EQ(Form1->BorderStyle(), bsSingle);
    EXPECT_EQ(Form1->Color(), clBtnFace);
    const auto native = testplatform::NativeClientSize(*Form1);
    EXPECT_EQ(native.Width, 994);
    EXPECT_EQ(native.Height, 195);
}

constexpr TColor kUnpainted = 0x123456;

PixelSurface PaintClient()
{
    PixelSurface surface(Form1->ClientWidth(), Form1->ClientHeight(), kUnpainted);
    Form1->HandlePaint(surface, {0, 0, Form1->ClientWidth(), Form1->ClientHeight()});
    return surface;
}

TEST_F(Layout, ViewportShowsTheStripFromItsLeftEndAndTheFormAroundIt)
{
    const PixelSurface client = PaintClient();
    const TBitmap& strip = *Form1->Image1->Bitmap();
    for (int y = 0; y < 172; ++y)
        for (int x = 0; x < 991; ++x)
            ASSERT_EQ(client.Pixel(x, y), strip.Pixel(x, y)) << "at " << x << ", " << y;
    // The form's own colour right of the viewport and below it; the scroll
    // bar is a native window and covers its own area.
    for (int x = 991; x < 994; ++x)
        EXPECT_EQ(client.Pixel(x, 50), clBtnFace) << "column " << x;
    EXPECT_EQ(client.Pixel(500, 172), clBtnFace);
    EXPECT_EQ(client.Pixel(0, 194), clBtnFace);
}

TEST_F(Layout, ScrolledPastTheStripsEndTheViewportShowsItsOwnColour)
{
    Form1->ScrollBar1->Scroll(scTrack, 35500);
    Form1->ScrollBar1->Scroll(scEndScroll);
    ASSERT_EQ(Form1->Panel1->Left(), -35500);
    const PixelSurface client = PaintClient();
    const TBitmap& strip = *Form1->Image1->Bitmap();
    EXPECT_EQ(client.Pixel(0, 100), strip.Pixel(35500, 100));
    EXPECT_EQ(client.Pixel(499, 171), strip.Pixel(35999, 171));
    for (int x = 500; x < 991; x += 49)
        EXPECT_EQ(client.Pixel(x, 100), 14273736) << "column " << x;
}

}  // namespace
