// When the strip's bitmap cannot be made, FormCreate stops there: the error
// box shows why, the window opens with nothing drawn in the viewport, the
// strip still pans, and closing the window ends the program as usual. A
// program of its own: the form is the main form, shown and closed by Run.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "tests/app/PixelSurface.h"
#include "tests/ui/TestPlatform.h"
#include "ui/BitmapLimit.h"

namespace {

constexpr int kViewportWidth = 991;
constexpr int kViewportHeight = 172;
constexpr TColor kUnpainted = 0x123456;

// Every pixel of the viewport shows the strip panel's own colour: no ruler.
::testing::AssertionResult ViewportIsBlank()
{
    PixelSurface client(Form1->ClientWidth(), Form1->ClientHeight(), kUnpainted);
    Form1->HandlePaint(client, {0, 0, Form1->ClientWidth(), Form1->ClientHeight()});
    for (int y = 0; y < kViewportHeight; ++y)
        for (int x = 0; x < kViewportWidth; ++x)
            if (client.Pixel(x, y) != clCream)
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is 0x" << std::hex << client.Pixel(x, y)
                       << ", not cream";
    return ::testing::AssertionSuccess();
}

TEST(NoStripBitmap, TheErrorIsShownAndTheWindowOpensBlankPansAndCloses)
{
    // Any bitmap up to the viewport's size could still be made; only the
    // strip's is refused.
    const std::int64_t limit = ui::SetBitmapPixelLimit(std::int64_t{36000} * 172 - 1);
    testplatform::TakeErrorBoxMessages();
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(testplatform::TakeErrorBoxMessages(),
              std::vector<std::string>{"Out of memory: cannot make a 36000 x 172 bitmap"});
    EXPECT_EQ(Form1->Image1->Bitmap(), nullptr);
    // What FormCreate did before asking for the bitmap stands.
    EXPECT_EQ(Form1->Panel1->Width(), 36000);
    EXPECT_EQ(Form1->Image1->Width(), 36000);
    // ... and what comes after it does not: R keeps its value from start.
    EXPECT_EQ(R, TRect{});

    bool shown = false;
    ::testing::AssertionResult blankAsOpened = ::testing::AssertionFailure() << "not painted";
    ::testing::AssertionResult blankAfterPanning = ::testing::AssertionFailure() << "not painted";
    int leftAfterScroll = 0;
    int leftAfterDrag = 0;
    testplatform::Post([&] {
        shown = testplatform::IsShown(*Form1);
        blankAsOpened = ViewportIsBlank();
        Form1->ScrollBar1->Scroll(scTrack, 500);
        Form1->ScrollBar1->Scroll(scEndScroll);
        leftAfterScroll = Form1->Panel1->Left();
        Form1->HandleMouseDown(mbLeft, ssLeft, 600, 100);
        Form1->HandleMouseMove(ssLeft, 400, 100);
        Form1->HandleMouseUp(mbLeft, 0, 400, 100);
        leftAfterDrag = Form1->Panel1->Left();
        blankAfterPanning = ViewportIsBlank();
        Form1->Close();
    });
    Application->Run();
    ui::SetBitmapPixelLimit(limit);

    EXPECT_TRUE(shown);
    EXPECT_TRUE(blankAsOpened);
    EXPECT_EQ(leftAfterScroll, -500);
    EXPECT_EQ(leftAfterDrag, -700);
    EXPECT_TRUE(blankAfterPanning);
    // Run returned once the window closed, and the forms went with it; no
    // further error was shown on the way.
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty());
}

// The limit itself, at its edge: a bitmap of exactly that many pixels is
// still made.
TEST(BitmapPixelLimit, ABitmapOfExactlyTheLimitIsMadeOneMoreIsNot)
{
    const std::int64_t limit = ui::SetBitmapPixelLimit(991 * 172);
    EXPECT_NO_THROW(ui::CheckBitmapSize(991, 172));
    EXPECT_THROW(ui::CheckBitmapSize(992, 172), std::runtime_error);
    EXPECT_THROW(ui::CheckBitmapSize(991, 173), std::runtime_error);
    ui::SetBitmapPixelLimit(limit);
    // The strip, and far larger ones, are well inside the default.
    EXPECT_NO_THROW(ui::CheckBitmapSize(36000, 172));
    EXPECT_NO_THROW(ui::CheckBitmapSize(36000, 14000));
    EXPECT_THROW(ui::CheckBitmapSize(65536, 65536), std::runtime_error);
}

}  // namespace
