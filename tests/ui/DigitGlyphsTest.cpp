// Numbers put together from their digits' pixels, on a bitmap whose toolkit
// is made up here, so that each way a toolkit may set text can be tried:
// numbers may be put together only where the result is exactly what the
// toolkit draws; otherwise the toolkit draws them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/MemoryStore.h"
#include "ui/Bitmap.h"
#include "ui/TextRenderer.h"

namespace {

constexpr TColor kPaper = clCream;
constexpr TColor kInk = clBlack;

// How the made-up toolkit sets digits. Digit d inks a column of d + 1
// pixels and one pixel right of its top; the pen moves by Advance64 (64ths
// of a pixel) per digit.
struct Toolkit {
    const char* Name;
    std::int64_t Advance64 = 5 * 64;
    bool RoundedPositions = false;  // a glyph at the nearest pixel, not the one its pen is in
    int KernAfterSeven = 0;         // pixels a digit after a 7 moves left
    bool OddColumnsLower = false;   // a glyph drawn one row lower at odd scratch columns
    bool Smooth = false;            // a grey pixel beside every glyph
};

using testing_store::MemoryStore;

class FakeText final : public ui::TextRenderer {
public:
    explicit FakeText(const Toolkit& toolkit) : Toolkit_(toolkit) {}

    int Renders = 0;  // how often the toolkit was asked to draw

    TRect Bounds(TPoint at, const std::string& text, const TFont&) override
    {
        const auto cells =
            static_cast<int>(text.size() * static_cast<std::size_t>(Toolkit_.Advance64 / 64 + 1));
        return {at.X - 8, at.Y - 2, at.X + cells + 8, at.Y + 14};
    }

    ui::PixelRows Scratch(int width, int height) override
    {
        Scratch_.assign(static_cast<std::size_t>(width * height), 0);
        ScratchWidth_ = width;
        ScratchHeight_ = height;
        return {Scratch_.data(), static_cast<std::ptrdiff_t>(width) * 4};
    }

    void Render(TPoint at, const std::string& text, const TFont&, TColor ink,
                const TBrush&) override
    {
        const int width = ScratchWidth_, height = ScratchHeight_;
        ++Renders;
        const auto put = [&](int x, int y, TColor colour) {
            if (x >= 0 && y >= 0 && x < width && y < height)
                Scratch_[static_cast<std::size_t>(y * ScratchWidth_ + x)] =
                    MemoryStore::kFormat.Of(colour);
        };
        std::int64_t pen = 0;
        char before = 0;
        for (const char c : text) {
            int x = at.X + static_cast<int>(Toolkit_.RoundedPositions ? (pen + 32) / 64 : pen / 64);
            if (before == '7')
                x -= Toolkit_.KernAfterSeven;
            const int base = at.Y + 10 + (Toolkit_.OddColumnsLower && x % 2 != 0 ? 1 : 0);
            const int d = c >= '0' && c <= '9' ? c - '0' : 9;
            for (int k = 0; k <= d; ++k)
                put(x, base - k, ink);
            put(x + 1, base - d, ink);
            if (Toolkit_.Smooth)
                put(x + 2, base, RGBToColor(128, 128, 128));
            pen += Toolkit_.Advance64;
            before = c;
        }
    }

    std::int64_t Advance(const std::string& text, const TFont&) override
    {
        return static_cast<std::int64_t>(text.size()) * Toolkit_.Advance64;
    }

private:
    Toolkit Toolkit_;
    std::vector<std::uint32_t> Scratch_;
    int ScratchWidth_ = 0;
    int ScratchHeight_ = 0;
};

// A bitmap on the made-up toolkit, and how often that toolkit drew.
struct FakeBitmap {
    FakeBitmap(int width, int height, const Toolkit& toolkit)
    {
        auto text = std::make_unique<FakeText>(toolkit);
        Text = text.get();
        Bitmap = std::make_unique<TBitmap>(width, height, kPaper, std::make_unique<MemoryStore>(),
                                           std::move(text));
    }

    int Renders() const { return Text->Renders; }

    std::unique_ptr<TBitmap> Bitmap;
    FakeText* Text;
};

constexpr int kW = 180, kH = 40;

struct Label {
    const char* Text;
    int X, Y;
};

// Numbers anywhere (cut by the edges too), digits after a 7 included, and
// two texts that are not numbers.
const Label kLabels[] = {
    {"0", 2, 3},   {"17", 20, 3},  {"7777", 40, 6}, {"36000", -7, 20}, {"9071", 160, 22},
    {"5", 60, -6}, {"42", 90, 33}, {"-5", 120, 4},  {"7a", 140, 8},
};

void Draw(TBitmap& bitmap)
{
    TCanvas& c = bitmap.Canvas();
    c.Pen.Color = kInk;
    c.MoveTo(0, 9);
    c.LineTo(kW, 9);
    c.Brush.Style = bsClear;
    c.Font.Color = kInk;
    for (const Label& label : kLabels)
        c.TextOut(label.X, label.Y, label.Text);
}

struct Case {
    Toolkit Kit;
    bool Composes;  // numbers are put together rather than drawn one by one
};

class DigitGlyphs : public ::testing::TestWithParam<Case> {};

TEST_P(DigitGlyphs, NumbersAreExactlyWhatTheToolkitDraws)
{
    const Case& c = GetParam();
    FakeBitmap two(kW, kH, c.Kit);
    FakeBitmap full(kW, kH, c.Kit);
    // A third colour promotes it; then it is paper again everywhere.
    for (const TColor passing : {RGBToColor(1, 2, 3), RGBToColor(4, 5, 6), kPaper}) {
        full.Bitmap->Canvas().Brush.Color = passing;
        full.Bitmap->Canvas().FillRect({0, 0, 1, 1});
    }
    ASSERT_EQ(full.Bitmap->Stored(), TBitmap::Storage::FullColour);

    Draw(*two.Bitmap);
    Draw(*full.Bitmap);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(two.Bitmap->Pixel(x, y), full.Bitmap->Pixel(x, y)) << x << ", " << y;

    // The toolkit always draws the two texts that are not numbers; the
    // numbers only where they cannot be put together. Drawing everything a
    // second time asks it for just those (the digits and their check are
    // made once). A smoothing toolkit promotes the bitmap, which then
    // draws everything through the toolkit: not counted.
    if (c.Kit.Smooth)
        return;
    constexpr int kNumbers = 7, kOthers = 2;
    if (!c.Composes) {
        EXPECT_GE(two.Renders(), kNumbers + kOthers);
    }
    FakeBitmap again(kW, kH, c.Kit);
    Draw(*again.Bitmap);
    Draw(*again.Bitmap);
    EXPECT_EQ(again.Renders() - two.Renders(), kOthers + (c.Composes ? 0 : kNumbers))
        << (c.Composes ? "numbers drawn one by one" : "numbers put together");
}

// Labels alternating between fonts: each font's digits are made once, not
// again at every change of font.
TEST(DigitGlyphsFonts, AlternatingFontsMakeEachFontsDigitsOnce)
{
    const Toolkit kit{"WholePixelAdvances"};
    FakeBitmap one(kW, kH, kit);
    one.Bitmap->Canvas().Brush.Style = bsClear;
    one.Bitmap->Canvas().TextOut(10, 10, "12");
    const int perFont = one.Renders();  // the digits and their check, for one font

    FakeBitmap bitmap(kW, kH, kit);
    TCanvas& c = bitmap.Bitmap->Canvas();
    c.Brush.Style = bsClear;
    for (int i = 0; i < 12; ++i) {
        c.Font.Size = 8 + i % 3;
        c.TextOut(10 * i, 10, std::to_string(100 + i));
    }
    EXPECT_EQ(bitmap.Renders(), 3 * perFont);
}

INSTANTIATE_TEST_SUITE_P(
    Toolkits, DigitGlyphs,
    ::testing::Values(Case{{"WholePixelAdvances"}, true},
                      Case{{"FractionalAdvances", 5 * 64 + 22}, true},
                      Case{{"RoundedPositions", 5 * 64 + 40, true}, false},
                      Case{{"KerningAfterSeven", 5 * 64, false, 1}, false},
                      Case{{"GlyphsDifferWhereTheyStand", 5 * 64 + 32, false, 0, true}, false},
                      Case{{"SmoothedEdges", 5 * 64, false, 0, false, true}, false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.Kit.Name); });

}  // namespace
