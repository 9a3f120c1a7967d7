// The canvas contract on the backend's own bitmap, the one TImage draws on,
// in both of its storages; how it chooses between them; and what a paint
// shows of it.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ruler/Ruler.h"
#include "tests/support/CanvasContract.h"
#include "tests/ui/BitmapBlit.h"
#include "ui/Bitmap.h"
#include "ui/Driver.h"

namespace {

using Storage = TBitmap::Storage;

class BackendSurface final : public ContractSurface {
public:
    explicit BackendSurface(std::unique_ptr<TBitmap> bitmap) : Bitmap_(std::move(bitmap)) {}

    TCanvas& Canvas() override { return Bitmap_->Canvas(); }
    TColor Pixel(int x, int y) override { return Bitmap_->Pixel(x, y); }
    int Width() const override { return Bitmap_->Width(); }
    int Height() const override { return Bitmap_->Height(); }

private:
    std::unique_ptr<TBitmap> Bitmap_;
};

std::unique_ptr<ContractSurface> MakeBackendSurface(int width, int height)
{
    return std::make_unique<BackendSurface>(ui::System().CreateBitmap(width, height, clWhite));
}

// The same bitmap already promoted to 32 bits per pixel (three colours drawn
// into it), so that every rule is also checked on that storage; null if it
// was not promoted.
std::unique_ptr<ContractSurface> MakePromotedSurface(int width, int height)
{
    auto bitmap = ui::System().CreateBitmap(width, height, clWhite);
    TCanvas& c = bitmap->Canvas();
    c.Brush.Color = RGBToColor(1, 2, 3);
    c.FillRect({0, 0, 1, 1});
    c.Brush.Color = RGBToColor(4, 5, 6);
    c.FillRect({0, 0, 1, 1});
    if (width > 0 && height > 0 && bitmap->Stored() != Storage::FullColour)
        return nullptr;
    return std::make_unique<BackendSurface>(std::move(bitmap));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(BackendBitmap, CanvasContract,
                         ::testing::Values(ContractSurfaceFactory(MakeBackendSurface),
                                           ContractSurfaceFactory(MakePromotedSurface)));
INSTANTIATE_TEST_SUITE_P(BackendBitmap, CanvasTextContract,
                         ::testing::Values(ContractSurfaceFactory(MakeBackendSurface),
                                           ContractSurfaceFactory(MakePromotedSurface)));

namespace {

constexpr TColor kInk = clBlack;
constexpr TColor kThird = RGBToColor(0x20, 0x90, 0x40);

// Every pixel, row by row.
std::vector<TColor> Pixels(const TBitmap& bitmap)
{
    std::vector<TColor> all;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            all.push_back(bitmap.Pixel(x, y));
    return all;
}

// A two-colour picture with something in every byte column and at odd
// bits: the ruler's kinds of drawing (a fill, lines both ways, text) in
// black on cream, plus single pixels from a fixed pseudo-random sequence.
std::unique_ptr<TBitmap> TwoColourPicture(int width, int height)
{
    auto bitmap = ui::System().CreateBitmap(width, height, clCream);
    TCanvas& c = bitmap->Canvas();
    c.Brush.Color = clCream;
    c.FillRect({0, 0, width, height});
    c.Pen.Color = kInk;
    c.MoveTo(0, 0);
    c.LineTo(width, 0);
    c.MoveTo(0, height - 1);
    c.LineTo(width, height - 1);
    for (int x = 3; x < width; x += 7) {
        c.MoveTo(x, 2);
        c.LineTo(x, height);
    }
    c.Brush.Color = kInk;
    unsigned seed = 12345;
    for (int i = 0; i < width * height / 6; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % static_cast<unsigned>(width));
        const int y = static_cast<int>((seed >> 20) % static_cast<unsigned>(height));
        c.FillRect({x, y, x + 1, y + 1});
    }
    c.Brush.Style = bsClear;
    c.Font = TFont{kInk, "Ms Sans Serif", 8, fpFixed};
    c.TextOut(-3, 1, "1250");
    c.TextOut(width - 20, 3, "35950");
    return bitmap;
}

std::string Hex(TColor colour)
{
    std::ostringstream hex;
    hex << "0x" << std::hex << colour;
    return hex.str();
}

}  // namespace

TEST(BackendBitmapStorage, TwoColoursKeepOneBitPerPixel)
{
    const auto bitmap = TwoColourPicture(83, 30);
    EXPECT_EQ(bitmap->Stored(), Storage::TwoColour);
    // Whole 32-bit words per row, as a 1-bpp DIB has them.
    EXPECT_EQ(bitmap->StorageBytes(), 12u * 30u);

    const std::vector<TColor> pixels = Pixels(*bitmap);
    int black = 0, cream = 0;
    for (TColor p : pixels)
        (p == kInk ? black : cream) += 1;
    EXPECT_EQ(black + cream, 83 * 30) << "a colour other than black and cream";
    EXPECT_GT(black, 400);
    EXPECT_GT(cream, 400);
}

TEST(BackendBitmapStorage, TheRulerStaysOneBitPerPixel)
{
    // As tall as the image is at 96 and at 192 DPI.
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE("the image's height at " + std::to_string(dpi) + " dpi");
        const int height = ruler::kStripHeight * dpi / 96;
        auto bitmap = ui::System().CreateBitmap(ruler::kStripWidth, height, clCream);
        ruler::PaintRuler(bitmap->Canvas(), {0, 0, ruler::kStripWidth, height});
        // Labels are drawn with crisp glyphs: no edge colour of their own,
        // so nothing promotes the strip.
        int others = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 2000; ++x) {
                const TColor p = bitmap->Pixel(x, y);
                others += p != clCream && p != kInk ? 1 : 0;
            }
        EXPECT_EQ(others, 0) << "label pixels neither ink nor cream";
        EXPECT_EQ(bitmap->Stored(), Storage::TwoColour);
        // 1 MB at 96 dpi, 2 MB at 192.
        EXPECT_LE(bitmap->StorageBytes(), std::size_t{1} << 20 << (dpi / 96 - 1));
    }
}

TEST(BackendBitmapStorage, AThirdColourPromotesWithEveryEarlierPixelIntact)
{
    constexpr int kW = 83, kH = 30;
    struct Case {
        const char* What;
        std::function<void(TCanvas&)> Draw;
        TRect Changed;  // where pixels may change
        bool Exact;     // every pixel of Changed turns kThird
    };
    const std::vector<Case> cases{
        {"a fill",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.Brush.Color = kThird;
             c.FillRect({9, 5, 30, 11});
         },
         {9, 5, 30, 11},
         true},
        {"a one-pixel fill at the last column",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.Brush.Color = kThird;
             c.FillRect({kW - 1, kH - 1, kW + 5, kH + 5});
         },
         {kW - 1, kH - 1, kW, kH},
         true},
        {"a line",
         [](TCanvas& c) {
             c.Pen.Color = kThird;
             c.MoveTo(7, 20);
             c.LineTo(70, 20);
         },
         {7, 20, 70, 21},
         true},
        {"a column",
         [](TCanvas& c) {
             c.Pen.Color = kThird;
             c.MoveTo(8, -4);
             c.LineTo(8, 100);
         },
         {8, 0, 9, kH},
         true},
        {"text in the third colour",
         [](TCanvas& c) {
             c.Brush.Style = bsClear;
             c.Font.Color = kThird;
             c.TextOut(20, 8, "88");
         },
         {17, 6, 50, 30},
         false},
        {"black text over a third-colour brush",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.Brush.Color = kThird;
             c.Font.Color = kInk;
             c.TextOut(20, 8, "88");
         },
         {17, 6, 50, 30},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        auto bitmap = TwoColourPicture(kW, kH);
        ASSERT_EQ(bitmap->Stored(), Storage::TwoColour);
        const std::vector<TColor> before = Pixels(*bitmap);
        k.Draw(bitmap->Canvas());
        EXPECT_EQ(bitmap->Stored(), Storage::FullColour);
        EXPECT_EQ(bitmap->StorageBytes(), std::size_t{kW} * kH * 4);

        int changed = 0, wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const TColor was = before[static_cast<std::size_t>(y * kW + x)];
                const TColor now = bitmap->Pixel(x, y);
                const bool inside = k.Changed.Contains({x, y});
                const bool ok = !inside ? now == was : k.Exact ? now == kThird : true;
                changed += now != was ? 1 : 0;
                if (!ok && ++wrong <= 5)
                    first << " (" << x << ", " << y << ") " << Hex(was) << " -> " << Hex(now);
            }
        EXPECT_EQ(wrong, 0) << "pixels that should not have changed, or not like this:"
                            << first.str();
        EXPECT_GT(changed, 0);
    }
}

TEST(BackendBitmapStorage, ColoursItHoldsOrDrawsNowhereDoNotPromote)
{
    constexpr int kW = 83, kH = 30;
    const std::vector<std::pair<const char*, std::function<void(TCanvas&)>>> cases{
        {"more of both colours",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.Brush.Color = clCream;
             c.FillRect({1, 1, 40, 20});
             c.Pen.Color = kInk;
             c.MoveTo(2, 3);
             c.LineTo(60, 29);
             c.Font.Color = kInk;
             c.TextOut(5, 5, "720");
         }},
        {"a third colour wholly outside",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.Brush.Color = kThird;
             c.FillRect({kW, 0, kW + 10, kH});
             c.Pen.Color = kThird;
             c.MoveTo(-10, -1);
             c.LineTo(100, -1);
             c.Font.Color = kThird;
             c.TextOut(-500, 5, "720");
         }},
        {"a fill of everything in a new colour",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.Brush.Color = kThird;
             c.FillRect({-5, -5, kW + 5, kH + 5});
             c.Pen.Color = kInk;
             c.MoveTo(0, 4);
             c.LineTo(kW, 4);
         }},
    };
    for (const auto& [what, draw] : cases) {
        SCOPED_TRACE(what);
        auto bitmap = TwoColourPicture(kW, kH);
        draw(bitmap->Canvas());
        EXPECT_EQ(bitmap->Stored(), Storage::TwoColour);
    }
    // After the whole fill, exactly that colour and the line.
    auto bitmap = TwoColourPicture(kW, kH);
    cases.back().second(bitmap->Canvas());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(bitmap->Pixel(x, y), y == 4 ? kInk : kThird) << x << ", " << y;
}

// While a bitmap holds one colour, both slots name it; text in that colour
// must still be stored as slot 0, or the next colour drawn, which takes
// slot 1, would show through the text's cells.
TEST(BackendBitmapStorage, TextInTheOneColourHeldStaysThatColourWhenASecondComes)
{
    constexpr int kW = 83, kH = 30;
    for (const TBrushStyle style : {bsClear, bsSolid}) {
        SCOPED_TRACE(style == bsClear ? "clear brush" : "solid brush");
        auto bitmap = ui::System().CreateBitmap(kW, kH, clCream);
        TCanvas& c = bitmap->Canvas();
        c.Font.Color = clCream;
        c.Brush.Style = style;
        c.Brush.Color = clCream;
        c.TextOut(2, 2, "720");
        c.Brush.Style = bsSolid;
        c.Brush.Color = kInk;
        c.FillRect({70, 20, 80, 28});
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool filled = x >= 70 && x < 80 && y >= 20 && y < 28;
                ASSERT_EQ(bitmap->Pixel(x, y), filled ? kInk : clCream) << x << ", " << y;
            }
        EXPECT_EQ(bitmap->Stored(), Storage::TwoColour);
    }
}

// Numbers on a two-colour bitmap are written from each digit's pixels
// wherever the toolkit is seen to allow it; they must be, pixel for pixel,
// what the toolkit itself draws on a 32-bit bitmap: in any font and size,
// over lines already there, cut by the bitmap's edges, and beyond the length
// the toolkit was checked on.
TEST(BackendBitmapText, NumbersOnTwoColoursAreExactlyWhatTheToolkitDraws)
{
    constexpr int kW = 260, kH = 64;
    struct FontCase {
        const char* Name;
        int Size;
        TFontPitch Pitch;
    };
    const FontCase fonts[] = {
        {"Ms Sans Serif", 8, fpFixed},   {"Ms Sans Serif", 16, fpFixed},
        {"Ms Sans Serif", 8, fpDefault}, {"Tahoma", 11, fpDefault},
        {"Courier New", 16, fpFixed},    {"Times New Roman", 13, fpVariable},
    };
    struct TextCase {
        const char* Text;
        int X, Y;
    };
    const TextCase texts[] = {
        {"0", 3, 20},           {"36000", 30, 4},
        {"1234567890", -9, 30}, {"987", kW - 12, 2},
        {"4455", 120, -7},      {"5", 200, kH - 5},
        {"2", -20, 10},         {"12345678901234567890123", 8, 44},
    };
    for (const FontCase& font : fonts) {
        SCOPED_TRACE(std::string(font.Name) + " " + std::to_string(font.Size) + "pt");
        auto two = ui::System().CreateBitmap(kW, kH, clCream);
        auto full = ui::System().CreateBitmap(kW, kH, clCream);
        // Promoted by two passing colours; cream again everywhere.
        for (const TColor passing : {RGBToColor(1, 2, 3), RGBToColor(4, 5, 6), clCream}) {
            full->Canvas().Brush.Color = passing;
            full->Canvas().FillRect({kW - 1, kH - 1, kW, kH});
        }
        ASSERT_EQ(full->Stored(), Storage::FullColour);
        for (TBitmap* bitmap : {two.get(), full.get()}) {
            TCanvas& c = bitmap->Canvas();
            c.Pen.Color = kInk;
            c.MoveTo(0, 12);
            c.LineTo(kW, 12);
            for (int x = 5; x < kW; x += 10) {
                c.MoveTo(x, 12);
                c.LineTo(x, kH);
            }
            c.Brush.Style = bsClear;
            c.Font = TFont{kInk, font.Name, font.Size, font.Pitch};
            for (const TextCase& text : texts)
                c.TextOut(text.X, text.Y, text.Text);
        }
        EXPECT_EQ(two->Stored(), Storage::TwoColour);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(two->Pixel(x, y), full->Pixel(x, y)) << x << ", " << y;
    }
}

// What a paint shows of any rectangle is exactly what the bitmap holds
// there, wherever the rectangle starts and ends within the bytes of a row.
TEST(BackendBitmapShown, AnySubRectangleShowsExactlyTheStoredPixels)
{
    constexpr int kW = 83, kH = 30;
    const std::vector<TRect> rects{
        {0, 0, kW, kH},                        // all of it
        {0, 0, 1, 1},                          // one pixel
        {5, 2, 13, 7},                         // straddling a byte boundary
        {7, 0, 9, 30},                         // the last bit of one byte and the first of the next
        {8, 3, 16, 9},                         // exactly one byte
        {8, 3, 40, 9},                         // whole bytes
        {1, 1, 80, 29},                        // odd at both ends, many bytes between
        {76, 0, kW, kH},                       // the last columns, into the row's padding bits
        {kW - 1, 5, kW, 6}, {31, 10, 33, 12},  // across a 32-bit word
    };
    for (const bool promoted : {false, true}) {
        auto bitmap = TwoColourPicture(kW, kH);
        if (promoted) {
            bitmap->Canvas().Pen.Color = kThird;
            bitmap->Canvas().MoveTo(0, 15);
            bitmap->Canvas().LineTo(kW, 15);
            ASSERT_EQ(bitmap->Stored(), Storage::FullColour);
        }
        for (const TRect& r : rects) {
            SCOPED_TRACE(std::string(promoted ? "32-bit" : "one bit per pixel") + ", rectangle (" +
                         std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
                         std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")");
            const std::vector<TColor> shown = testplatform::Shown(*bitmap, r);
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(r.Width() * r.Height()))
                << "the copy strayed outside its place, or failed";
            int wrong = 0;
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x) {
                    const TColor got =
                        shown[static_cast<std::size_t>((y - r.Top) * r.Width() + (x - r.Left))];
                    if (got != bitmap->Pixel(x, y) && ++wrong <= 5)
                        ADD_FAILURE() << "(" << x << ", " << y << ") shows " << Hex(got)
                                      << ", holds " << Hex(bitmap->Pixel(x, y));
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(BackendBitmapShown, TheStripsLastViewportShowsExactlyTheStoredPixels)
{
    auto bitmap = ui::System().CreateBitmap(ruler::kStripWidth, ruler::kStripHeight, clCream);
    ruler::PaintRuler(bitmap->Canvas(), ruler::kStripRect);
    // The viewport at the drag's lowest offset, and a rectangle that starts
    // mid-byte near the end.
    for (const TRect& r : {TRect{ruler::kStripWidth - 991, 0, ruler::kStripWidth, 172},
                           TRect{35997, 0, ruler::kStripWidth, 172}}) {
        SCOPED_TRACE("from column " + std::to_string(r.Left));
        const std::vector<TColor> shown = testplatform::Shown(*bitmap, r);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(r.Width() * r.Height()));
        int wrong = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                wrong += shown[static_cast<std::size_t>((y - r.Top) * r.Width() + (x - r.Left))] !=
                                 bitmap->Pixel(x, y)
                             ? 1
                             : 0;
        EXPECT_EQ(wrong, 0);
    }
}
