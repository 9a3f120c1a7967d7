// A bitmap's pixels through runs of writes, against a plain array of
// colours painted the obvious way: what Pixel() and Read() return, and what
// a driver shows from the store, must be that array after every write, in
// two colours or promoted, across bytes, rows and the whole strip's width.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ruler/Line.h"
#include "tests/ui/MemoryStore.h"
#include "ui/BitmapPixels.h"

namespace bitmap_pixels {
namespace {

using Storage = ui::BitmapPixels::Storage;
using testing_store::MemoryStore;

// The colour all pixels start with, in the bitmap and the model alike, so a run that adds only one
// other colour still ends TwoColour.
constexpr TColor kPaper = clCream;
constexpr TColor kInk = clBlack;
constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kGrey = RGBToColor(128, 128, 128);

// One write. Fill and Line as the canvas asks for them; Text as text is
// drawn: its colours made room for, the pixels under `Rect` read, every
// third of them (by x + y) set to `Colour` and, over a solid brush, the
// others to `Paper`, and written back.
struct Op {
    enum Kind { Fill, Line, Text } What;
    TRect Rect;  // Fill, Text: the area (inside); Line: from the top-left to the bottom-right
    TColor Colour;
    std::optional<TColor> Paper = std::nullopt;  // Text: none over a clear brush
};

// One run of writes on a fresh bitmap of Width by Height. After is the storage expected once the
// last write is done; the steps between are checked for their colours only.
struct Case {
    const char* Name;
    int Width, Height;
    std::vector<Op> Ops;
    Storage After;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case by its
// name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Name;
}

// At one bit a pixel a row this wide takes 4500 whole bytes, so its last pixel is the last bit of
// a byte; the widths 33, 9 and 17 leave a single pixel in the last one.
constexpr int kStrip = 36000;

// What decides After is how many colours are present at once, not how many a run uses.
// AWholeFillIsOneColourAgain goes through four: paper and ink, then red alone after the 20 by 2
// fill, red and grey, paper alone, paper and ink. There are never more than two together, so it
// stays TwoColour. Once promoted, a bitmap stays FullColour even when a whole fill leaves one
// colour.
const Case kCases[] = {
    {"FreshPixelsAreTheFillAcrossTheStrip", kStrip, 3, {}, Storage::TwoColour},
    {"ASecondColourAcrossBytesAndRows",
     33,
     3,
     {{Op::Fill, {7, 0, 9, 1}, kInk},
      {Op::Fill, {0, 1, 33, 2}, kInk},
      {Op::Fill, {31, 2, 33, 3}, kInk},
      {Op::Fill, {8, 1, 16, 2}, kPaper},
      {Op::Fill, {0, 0, 1, 3}, kInk}},
     Storage::TwoColour},
    {"AWholeFillIsOneColourAgain",
     20,
     2,
     {{Op::Fill, {3, 0, 5, 2}, kInk},
      {Op::Fill, {0, 0, 20, 2}, kRed},
      {Op::Fill, {0, 0, 1, 1}, kGrey},
      {Op::Fill, {0, 0, 20, 2}, kPaper},
      {Op::Fill, {19, 1, 20, 2}, kInk}},
     Storage::TwoColour},
    {"AThirdColourPromotesKeepingEveryPixel",
     40,
     3,
     {{Op::Fill, {1, 0, 39, 3}, kInk},
      {Op::Fill, {8, 1, 9, 2}, kPaper},
      {Op::Fill, {30, 0, 40, 2}, kRed},
      {Op::Fill, {0, 2, 40, 3}, kGrey}},
     Storage::FullColour},
    {"PromotedStaysPromotedThroughAWholeFill",
     9,
     2,
     {{Op::Fill, {0, 0, 1, 1}, kInk},
      {Op::Fill, {1, 0, 2, 1}, kRed},
      {Op::Fill, {0, 0, 9, 2}, kPaper},
      {Op::Fill, {8, 1, 9, 2}, kInk}},
     Storage::FullColour},
    {"LinesToTheStripsEnds",
     kStrip,
     4,
     {{Op::Line, {-10, 1, kStrip + 10, 1}, kInk},
      {Op::Line, {kStrip - 1, 0, kStrip - 1, 4}, kInk},
      {Op::Line, {0, 0, 4, 4}, kInk},
      {Op::Line, {kStrip - 9, 3, kStrip, 3}, kPaper}},
     Storage::TwoColour},
    {"TextInTheSlotsStaysInBits",
     50,
     3,
     {{Op::Fill, {0, 0, 10, 1}, kInk},
      {Op::Text, {5, 0, 45, 3}, kInk},
      {Op::Text, {44, 1, 50, 3}, kPaper}},
     Storage::TwoColour},
    {"TextOnBlankPixelsTakesTheFreeSlot",
     17,
     2,
     {{Op::Text, {0, 0, 17, 2}, kRed}},
     Storage::TwoColour},
    {"TextOverASolidBrushInTheSlots",
     30,
     2,
     {{Op::Fill, {0, 0, 4, 2}, kInk}, {Op::Text, {2, 0, 27, 2}, kInk, kPaper}},
     Storage::TwoColour},
    {"TextOverABrushOfAThirdColourPromotesFirst",
     30,
     2,
     {{Op::Text, {2, 0, 27, 2}, kInk, kRed}},
     Storage::FullColour},
    {"TextInAThirdColourPromotes",
     50,
     3,
     {{Op::Fill, {0, 0, 50, 1}, kInk}, {Op::Text, {3, 0, 41, 3}, kGrey}},
     Storage::FullColour},
    {"TextAfterPromotionIsWrittenAsItIs",
     12,
     2,
     {{Op::Fill, {0, 0, 1, 1}, kInk},
      {Op::Fill, {1, 0, 2, 1}, kRed},
      {Op::Text, {0, 0, 12, 2}, kGrey}},
     Storage::FullColour},
    {"TheStripsLastBytesAndRows",
     kStrip,
     2,
     {{Op::Fill, {kStrip - 10, 0, kStrip, 2}, kInk},
      {Op::Fill, {0, 1, 1, 2}, kInk},
      {Op::Text, {kStrip - 40, 0, kStrip, 2}, kPaper}},
     Storage::TwoColour},
};

// The colours the pixels must have, painted one pixel at a time.
class Model {
public:
    // Both factors are widened before they are multiplied, so the pixel count is not computed in
    // int.
    Model(int width, int height, TColor fill)
        : Width(width), Height(height),
          Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }
    // Row by row from the top, without a bounds check: x and y must lie inside the bitmap. The
    // reference lets callers paint through it as well as read.
    TColor& At(int x, int y)
    {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
    // Right and Bottom are exclusive, and nothing is clipped: an area reaching outside the bitmap
    // would write to the wrong pixel or past the vector.
    void Fill(const TRect& r, TColor colour)
    {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                At(x, y) = colour;
    }

    int Width, Height;
    std::vector<TColor> Pixels;
};

bool InText(int x, int y)
{
    // Taken in bitmap coordinates, so the pattern shifts from row to row: x = 0, 3, 6 in row 0 but
    // 2, 5, 8 in row 1. The set pixels thus fall on differing bits of their bytes.
    return (x + y) % 3 == 0;
}

class BitmapPixelsWrites : public ::testing::TestWithParam<Case> {
protected:
    // Every pixel three ways against the model: Pixel(), Read() of the
    // whole, and what a driver shows from the store.
    static void ExpectSame(const ui::BitmapPixels& pixels, const MemoryStore& store, Model& model,
                           const std::string& when)
    {
        const int w = model.Width, h = model.Height;
        std::vector<std::uint32_t> read(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // The row stride is given in bytes, four to each 32-bit pixel.
        pixels.Read({0, 0, w, h}, {read.data(), static_cast<std::ptrdiff_t>(w) * 4});
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            // The limit keeps a badly wrong strip from flooding the log. It is tested before each
            // pixel, and a pixel can add three failures, so up to seven may be reported; after
            // that the remaining rows end at once.
            for (int x = 0; x < w && wrong < 5; ++x) {
                const TColor want = model.At(x, y);
                const TColor got[] = {
                    pixels.Pixel(x, y),
                    ui::PixelFormat::ColourOf(read[static_cast<std::size_t>(y * w + x)]),
                    store.Shown(x, y)};
                for (const TColor colour : got) {
                    if (colour != want) {
                        ++wrong;
                        // The coordinates are streamed before std::hex and so print in decimal,
                        // the two colours after it in hexadecimal.
                        ADD_FAILURE() << when << ": (" << x << ", " << y << ") is " << std::hex
                                      << colour << ", not " << want;
                    }
                }
            }
        }
    }
};

TEST_P(BitmapPixelsWrites, ShowTheColoursWritten)
{
    const Case& c = GetParam();
    // Declared ahead of the pixels built on it, so it is destroyed after them.
    MemoryStore store;
    ui::BitmapPixels pixels(store, c.Width, c.Height, kPaper);
    Model model(c.Width, c.Height, kPaper);
    // Checks the initial fill before any write; for the case without writes this is the only
    // comparison of colours.
    ExpectSame(pixels, store, model, "fresh");
    int n = 0;
    for (const Op& op : c.Ops) {
        const std::string when = "after write " + std::to_string(++n);
        switch (op.What) {
        case Op::Fill:
            pixels.Fill(op.Rect, op.Colour);
            model.Fill(op.Rect, op.Colour);
            break;
        case Op::Line: {
            // For a line the rectangle is only a pair of end points, which may lie outside the
            // bitmap, as x = -10 does in LinesToTheStripsEnds.
            const TPoint from{op.Rect.Left, op.Rect.Top}, to{op.Rect.Right, op.Rect.Bottom};
            pixels.Line(from, to, op.Colour);
            // The model takes its runs from ruler::StepLine, so this checks that Line() sets the
            // same pixels as that stepping does. The size passed along has to keep the runs inside
            // the bitmap, since Model::Fill does not clip.
            ruler::StepLine(from, to, c.Width, c.Height,
                            [&](const TRect& run) { model.Fill(run, op.Colour); });
            break;
        }
        case Op::Text: {
            const TRect& r = op.Rect;
            // Over a clear brush the text colour is passed twice, so room is asked for one colour
            // only. Over red paper on a cream bitmap, black and red make three with the cream, and
            // the run ends FullColour.
            pixels.MakeRoomFor(op.Colour, op.Paper.value_or(op.Colour));
            pixels.Hold(op.Colour);
            if (op.Paper)
                pixels.Hold(*op.Paper);
            std::vector<std::uint32_t> scratch(static_cast<std::size_t>(r.Width()) *
                                               static_cast<std::size_t>(r.Height()));
            const ui::PixelRows rows{scratch.data(), static_cast<std::ptrdiff_t>(r.Width()) * 4};
            // The scratch starts as zeros and the whole area is written back, so without this read
            // the pixels a clear brush leaves alone would lose their colours.
            pixels.Read(r, rows);
            for (int y = r.Top; y < r.Bottom; ++y) {
                for (int x = r.Left; x < r.Right; ++x) {
                    // No colour means a pixel between the text's over a clear brush: neither the
                    // scratch nor the model is touched.
                    const std::optional<TColor> colour =
                        InText(x, y) ? std::optional<TColor>(op.Colour) : op.Paper;
                    if (colour) {
                        // The scratch begins at the area's top-left corner, hence the subtraction;
                        // the model is addressed by the bitmap's own coordinates.
                        rows.Row(y - r.Top)[x - r.Left] = MemoryStore::kFormat.Of(*colour);
                        model.At(x, y) = *colour;
                    }
                }
            }
            pixels.Write(rows, r);
            break;
        }
        }
        // Comparing after each write names the one that went wrong, even if a later fill would
        // paint over the damage.
        ExpectSame(pixels, store, model, when);
    }
    EXPECT_EQ(pixels.Stored(), c.After);
    const std::size_t rows = static_cast<std::size_t>(c.Height);
    // Promotion must change the size too: a 9 by 2 bitmap takes 9 * 4 * 2 = 72 bytes in full
    // colour, against two rows of BitStride(9) in two colours.
    EXPECT_EQ(pixels.StorageBytes(), c.After == Storage::TwoColour
                                         ? static_cast<std::size_t>(ui::BitStride(c.Width)) * rows
                                         : static_cast<std::size_t>(c.Width) * 4 * rows);
}

INSTANTIATE_TEST_SUITE_P(Runs, BitmapPixelsWrites, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // GoogleTest makes this part of the test's name, so case names must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace bitmap_pixels
