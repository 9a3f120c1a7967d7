/*
 * Checks that a drawing surface obeys the rules for lines, fills and text, whichever surface it
 * is. The suite parameter is a factory; each case asks it for a fresh surface, floods that with a
 * known background, draws through the canvas and reads the pixels back. Line and fill cases are
 * tables run by two shared loops, which compare the whole surface with the colour expected at each
 * position. Sloped lines and text have no single right picture, so those tests check properties
 * instead: distance from the true line, ink bounds, or equality with a second drawing. The brush
 * state left by the background fill carries over into the test, so a test changes only what it
 * needs.
 */
#include "tests/support/CanvasContract.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Distinct red, green and blue, so a surface that mixes up the channel order
// does not read back the colour it was given.
constexpr TColor kBackground = clCream;
constexpr TColor kInk = RGBToColor(0x20, 0x60, 0xC0);
constexpr TColor kFill = RGBToColor(0xD0, 0x30, 0x10);

// The tables hold literal coordinates chosen for this size, so changing it means reworking them. A
// line from x 35 to 45 is expected to fill columns 35 to 39; at a width of 50 it would stop at 44
// and the case would fail. The sides differ so that swapped width and height are noticed.
constexpr int kW = 40;
constexpr int kH = 30;

// Returns null when the factory does, so callers assert on the result before touching the canvas.
// The brush is left solid in the background colour, which later fills rely on.
std::unique_ptr<ContractSurface> MakeSurface(const ContractSurfaceFactory& factory, int width,
                                             int height, TColor background)
{
    auto surface = factory(width, height);
    if (!surface)
        return nullptr;
    TCanvas& c = surface->Canvas();
    c.Brush.Style = bsSolid;
    c.Brush.Color = background;
    c.FillRect({0, 0, width, height});
    return surface;
}

std::string Describe(TPoint p)
{
    return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
}

// The path must hold at least one point, since the first is read unconditionally.
std::string Describe(const std::vector<TPoint>& path)
{
    std::string s = "MoveTo" + Describe(path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        s += " LineTo" + Describe(path[i]);
    return s;
}

std::string Describe(const TRect& r)
{
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

// Every pixel of the surface against the colour `expected` gives for it;
// names the first few pixels that differ.
::testing::AssertionResult Picture(ContractSurface& surface,
                                   const std::function<TColor(int x, int y)>& expected)
{
    // Every differing pixel is counted, but only the first eight are written out, so a wholly
    // wrong surface gives a short message with the true total.
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const TColor want = expected(x, y);
            const TColor got = surface.Pixel(x, y);
            if (got != want && ++wrong <= 8)
                first << "\n  (" << x << ", " << y << ") is 0x" << std::hex << got
                      << ", expected 0x" << want << std::dec;
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

// The rectangles may overlap, as a row and a column sharing a corner do; the first hit settles it.
bool InAny(const std::vector<TRect>& rects, int x, int y)
{
    for (const TRect& r : rects)
        if (r.Contains({x, y}))
            return true;
    return false;
}

// A pen path: MoveTo the first point, LineTo each of the others. `painted`
// is the union of the pixels it must turn to the pen colour, already cut to
// the kW x kH surface; every other pixel must keep the background.
struct PathCase {
    const char* What;
    std::vector<TPoint> Path;
    // Right and bottom are exclusive, as in a fill: a line from (2, 5) to (9, 5) covers columns 2
    // to 8 of row 5 and is listed as {2, 5, 9, 6}. An empty list means that nothing may be
    // painted.
    std::vector<TRect> Painted;
};

// The assertion on the surface returns from this helper alone, skipping the remaining cases but
// not the code after the call in the test.
void RunPaths(const ContractSurfaceFactory& factory, const std::vector<PathCase>& cases)
{
    for (const PathCase& k : cases) {
        SCOPED_TRACE(std::string(k.What) + ": " + Describe(k.Path));
        // A new surface for each case keeps the ink of one path from hiding a gap in the next.
        auto s = MakeSurface(factory, kW, kH, kBackground);
        ASSERT_TRUE(s);
        TCanvas& c = s->Canvas();
        c.Pen.Color = kInk;
        c.MoveTo(k.Path.front().X, k.Path.front().Y);
        for (std::size_t i = 1; i < k.Path.size(); ++i)
            c.LineTo(k.Path[i].X, k.Path[i].Y);
        // Holds for clipped lines too: the pen must report the end it was given, even INT_MAX, and
        // not the point where drawing stopped at the edge. For a lone MoveTo the last point is the
        // first one.
        EXPECT_EQ(c.PenPos(), k.Path.back()) << "the pen rests where the last line ended";
        EXPECT_TRUE(
            Picture(*s, [&](int x, int y) { return InAny(k.Painted, x, y) ? kInk : kBackground; }));
    }
}

// FillRect(Rect) with a solid brush must paint exactly `Painted`.
struct FillCase {
    const char* What;
    TRect Rect;
    // Already cut to the surface, with an empty rectangle standing for no paint at all.
    TRect Painted;
};

// Only the colour is set before the fill, because the surface maker has left the brush style
// solid.
void RunFills(const ContractSurfaceFactory& factory, const std::vector<FillCase>& cases)
{
    for (const FillCase& k : cases) {
        SCOPED_TRACE(std::string(k.What) + ": FillRect" + Describe(k.Rect));
        auto s = MakeSurface(factory, kW, kH, kBackground);
        ASSERT_TRUE(s);
        TCanvas& c = s->Canvas();
        c.Brush.Color = kFill;
        c.FillRect(k.Rect);
        EXPECT_TRUE(Picture(*s, [&](int x, int y) {
            return k.Painted.Contains({x, y}) ? kFill : kBackground;
        }));
    }
}

}  // namespace

std::unique_ptr<ContractSurface> CanvasContract::Make(int width, int height, TColor background)
{
    return MakeSurface(GetParam(), width, height, background);
}

std::unique_ptr<ContractSurface> CanvasTextContract::Make(int width, int height, TColor background)
{
    return MakeSurface(GetParam(), width, height, background);
}

// The first check covers the whole surface as it was made; the loop then refills the same surface
// with each colour and reads two opposite corners. Colours must come back exactly, so a surface
// that rounds channels to fewer bits fails on values such as 200, 204, 217.
TEST_P(CanvasContract, SurfaceHasTheSizeAskedForAndKeepsColoursExactly)
{
    auto s = Make(kW, kH, kBackground);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), kW);
    EXPECT_EQ(s->Height(), kH);
    EXPECT_TRUE(Picture(*s, [](int, int) { return kBackground; }));

    const std::vector<TColor> colours{clBlack, clWhite, clCream,
                                      kInk,    kFill,   RGBToColor(200, 204, 217)};
    for (TColor colour : colours) {
        std::ostringstream hex;
        hex << std::hex << colour;
        SCOPED_TRACE("colour 0x" + hex.str());
        s->Canvas().Brush.Color = colour;
        s->Canvas().FillRect({0, 0, kW, kH});
        EXPECT_EQ(s->Pixel(0, 0), colour);
        EXPECT_EQ(s->Pixel(kW - 1, kH - 1), colour);
    }
}

// Leaving out the end lets joined lines share corners without drawing them twice. In the closed
// outline, the top side covers x 2 to 11 and the right side starts at x 12; the bottom side runs
// from x 12 down to 3, and the left side starts at x 2. In the last case the right side lies on
// column 40, just outside, so only the two rows and the left column show.
TEST_P(CanvasContract, LinesDrawTheirStartAndLeaveOutTheirEnd)
{
    RunPaths(GetParam(),
             {
                 {"rightwards", {{2, 5}, {9, 5}}, {{2, 5, 9, 6}}},
                 {"leftwards", {{9, 5}, {2, 5}}, {{3, 5, 10, 6}}},
                 {"downwards", {{4, 3}, {4, 12}}, {{4, 3, 5, 12}}},
                 {"upwards", {{4, 12}, {4, 3}}, {{4, 4, 5, 13}}},
                 {"one pixel long", {{7, 7}, {8, 7}}, {{7, 7, 8, 8}}},
                 {"zero length", {{7, 7}, {7, 7}}, {}},
                 {"MoveTo alone", {{7, 7}}, {}},
                 {"closed outline: every corner drawn once by the side that starts there",
                  {{2, 2}, {12, 2}, {12, 9}, {2, 9}, {2, 2}},
                  {{2, 2, 12, 3}, {12, 2, 13, 9}, {3, 9, 13, 10}, {2, 3, 3, 10}}},
                 {"whole row and whole column up to the far edges",
                  {{0, 0}, {kW, 0}, {kW, kH - 1}, {0, kH - 1}, {0, 0}},
                  {{0, 0, kW, 1}, {0, kH - 1, kW, kH}, {0, 0, 1, kH}}},
             });
}

// Clipping must not shift the pixels that remain or bring the excluded end back. From x 5 to -7
// the visible part is columns 5 to 0, while a line from -20 to 0 shows nothing, as column 0 is its
// end. The far cases span more than a 32-bit int can hold (4000000000 between the two far points),
// so a length computed in int would overflow.
TEST_P(CanvasContract, LinesClipSilentlyToTheBitmap)
{
    constexpr int kFar = 2000000000;
    RunPaths(
        GetParam(),
        {
            {"partly off the left", {{-5, 6}, {3, 6}}, {{0, 6, 3, 7}}},
            {"partly off the left, drawn leftwards", {{5, 8}, {-7, 8}}, {{0, 8, 6, 9}}},
            {"partly off the right", {{35, 6}, {45, 6}}, {{35, 6, kW, 7}}},
            {"ending on the first column outside", {{30, 6}, {kW, 6}}, {{30, 6, kW, 7}}},
            {"partly off the top", {{8, -10}, {8, 4}}, {{8, 0, 9, 4}}},
            {"partly off the bottom", {{8, 25}, {8, 100}}, {{8, 25, 9, kH}}},
            {"right across", {{-1000, 10}, {1000, 10}}, {{0, 10, kW, 11}}},
            {"right across, upwards", {{20, 1000}, {20, -1000}}, {{20, 0, 21, kH}}},
            {"wholly left, ending on column 0", {{-20, 5}, {0, 5}}, {}},
            {"wholly right, on the first column outside", {{kW, 3}, {kW, 20}}, {}},
            {"wholly above", {{3, -1}, {20, -1}}, {}},
            {"wholly below", {{3, kH}, {20, kH}}, {}},
            {"wholly outside, far away", {{-kFar, -kFar}, {-kFar, kFar}}, {}},
            {"far coordinates, horizontal", {{-kFar, 10}, {kFar, 10}}, {{0, 10, kW, 11}}},
            {"extreme coordinates, vertical", {{20, INT_MIN}, {20, INT_MAX}}, {{20, 0, 21, kH}}},
            {"extreme coordinates, leftwards", {{INT_MAX, 3}, {INT_MIN, 3}}, {{0, 3, kW, 4}}},
        });
}

// Lines at exactly 45 degrees have one right answer on every rasteriser:
// pixel k is from + k * (sx, sy), for k = 0 up to but not including the end.
TEST_P(CanvasContract, DiagonalLinesStepOnePixelEachWay)
{
    struct Case {
        const char* What;
        TPoint From, To;
    };
    // Small enough that the distance between the far ends, 2000000000, still fits in an int, but
    // far too long to walk at a reasonable cost without skipping to the visible part.
    constexpr int kFar = 1000000000;
    const std::vector<Case> cases{
        {"down right", {3, 4}, {13, 14}},
        {"down left", {20, 2}, {8, 14}},
        {"up right", {5, 25}, {25, 5}},
        {"up left", {30, 28}, {10, 8}},
        {"in from the top left corner", {-10, -10}, {50, 50}},
        {"across from far away", {-kFar, -kFar + 5}, {kFar, kFar + 5}},
        {"far away up left, clipped to nothing", {-kFar, kFar}, {-kFar - 50, kFar - 50}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.What) + ": MoveTo" + Describe(k.From) + " LineTo" +
                     Describe(k.To));
        auto s = Make(kW, kH, kBackground);
        ASSERT_TRUE(s);
        TCanvas& c = s->Canvas();
        c.Pen.Color = kInk;
        c.MoveTo(k.From.X, k.From.Y);
        c.LineTo(k.To.X, k.To.Y);
        // The direction signs fold all four diagonals into one test. From (20, 2) to (8, 14), sx
        // is -1, sy is 1 and n is 12; pixel (17, 5) gives step 3, which is in range, and 2 + 3
        // matches its row, so it must be ink. The horizontal distance serves as the length because
        // both distances are equal at 45 degrees.
        const std::int64_t sx = k.To.X > k.From.X ? 1 : -1;
        const std::int64_t sy = k.To.Y > k.From.Y ? 1 : -1;
        const std::int64_t n = std::llabs(std::int64_t{k.To.X} - k.From.X);
        EXPECT_TRUE(Picture(*s, [&](int x, int y) {
            const std::int64_t step = (x - std::int64_t{k.From.X}) * sx;
            const bool on = step >= 0 && step < n && y == k.From.Y + step * sy;
            return on ? kInk : kBackground;
        }));
    }
}

// Other slopes may break ties differently from one rasteriser to the next,
// but every one draws the start and not the end, exactly one pixel per step
// along the longer axis, each within half a pixel of the true line.
TEST_P(CanvasContract, SlopedLinesFollowTheTrueLine)
{
    struct Case {
        TPoint From, To;
    };
    // Both ends must lie on the surface, because their pixels are read directly. The longer spans
    // here are all odd (35, 25, 29, 27, 3 and 39), so the true line never passes exactly midway
    // between two pixels and one pixel per step is acceptable. An even span could bring in ties,
    // which the half-pixel limit below accepts either way.
    const std::vector<Case> cases{
        {{2, 3}, {37, 10}}, {{37, 10}, {2, 3}},  {{5, 2}, {9, 27}}, {{9, 27}, {5, 2}},
        {{1, 20}, {30, 9}}, {{20, 1}, {13, 28}}, {{3, 3}, {6, 4}},  {{0, 0}, {39, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("MoveTo" + Describe(k.From) + " LineTo" + Describe(k.To));
        auto s = Make(kW, kH, kBackground);
        ASSERT_TRUE(s);
        TCanvas& c = s->Canvas();
        c.Pen.Color = kInk;
        c.MoveTo(k.From.X, k.From.Y);
        c.LineTo(k.To.X, k.To.Y);

        const int dx = k.To.X - k.From.X;
        const int dy = k.To.Y - k.From.Y;
        // An equal split counts as x-major, and n is then the number of pixels the line must have,
        // with the start included and the end left out.
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int n = xMajor ? std::abs(dx) : std::abs(dy);
        EXPECT_EQ(s->Pixel(k.From.X, k.From.Y), kInk) << "start pixel";
        EXPECT_EQ(s->Pixel(k.To.X, k.To.Y), kBackground) << "end pixel";

        // Counts pixels by step along the longer axis. The distance check alone would accept a
        // line with gaps, and this count finds missing or doubled pixels.
        std::vector<int> perStep(static_cast<std::size_t>(n), 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const TColor got = s->Pixel(x, y);
                if (got == kBackground)
                    continue;
                ASSERT_EQ(got, kInk) << "at " << Describe(TPoint{x, y});
                // Steps along the major axis, and the distance from the true
                // line along the minor one, scaled by 2n to stay in integers.
                const int major = xMajor ? (x - k.From.X) * (dx < 0 ? -1 : 1)
                                         : (y - k.From.Y) * (dy < 0 ? -1 : 1);
                // Has to stop the test, not just record a failure, because major is used as an
                // index into perStep below.
                ASSERT_TRUE(major >= 0 && major < n)
                    << Describe(TPoint{x, y}) << " lies beyond the line's ends";
                const int minorOff = xMajor ? y - k.From.Y : x - k.From.X;
                const int minorTotal = xMajor ? dy : dx;
                // The true offset at this step is major * minorTotal / n, and multiplying the
                // half-pixel limit by 2n removes the division. From (3, 3) to (6, 4), n is 3: at
                // step 1 an offset of 0 gives 2, within 3, while an offset of 1 gives 4 and fails.
                EXPECT_LE(std::abs(2 * n * minorOff - 2 * major * minorTotal), n)
                    << Describe(TPoint{x, y}) << " strays more than half a pixel";
                ++perStep[static_cast<std::size_t>(major)];
            }
        for (int step = 0; step < n; ++step)
            EXPECT_EQ(perStep[static_cast<std::size_t>(step)], 1)
                << "pixels at step " << step << " along the line";
    }
}

// A rectangle with no width or height, or with its sides reversed, paints nothing; the sides are
// not swapped into order.
TEST_P(CanvasContract, FillRectPaintsLeftAndTopButNotRightAndBottom)
{
    RunFills(GetParam(), {
                             {"inside", {3, 4, 10, 9}, {3, 4, 10, 9}},
                             {"one pixel", {5, 5, 6, 6}, {5, 5, 6, 6}},
                             {"one row", {0, 7, kW, 8}, {0, 7, kW, 8}},
                             {"exactly the bitmap", {0, 0, kW, kH}, {0, 0, kW, kH}},
                             {"no width", {5, 5, 5, 9}, {}},
                             {"no height", {5, 5, 9, 5}, {}},
                             {"right left of left", {10, 5, 5, 9}, {}},
                             {"bottom above top", {5, 10, 9, 5}, {}},
                         });
}

// The extreme rectangles must be cut to the bitmap before a width is taken, since INT_MAX -
// INT_MIN does not fit in an int.
TEST_P(CanvasContract, FillRectClipsSilentlyToTheBitmap)
{
    RunFills(GetParam(),
             {
                 {"over the top left corner", {-5, -5, 3, 4}, {0, 0, 3, 4}},
                 {"over the bottom right corner", {35, 25, 100, 100}, {35, 25, kW, kH}},
                 {"over every edge", {-100, -100, 100, 100}, {0, 0, kW, kH}},
                 {"starting on the first column outside", {kW, 0, kW + 10, kH}, {}},
                 {"ending on column 0", {-10, -10, 0, kH}, {}},
                 {"wholly below", {0, kH, kW, kH + 5}, {}},
                 {"far away", {-2000000000, -2000000000, -1999999000, -1999999000}, {}},
                 {"extreme coordinates", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, kW, kH}},
                 {"extreme width, one row", {INT_MIN, 3, INT_MAX, 4}, {0, 3, kW, 4}},
             });
}

// The style is set after the surface is made, as the background fill itself needs a solid brush.
// The brush still gets a visible colour, so paint that ignores the style shows up.
TEST_P(CanvasContract, FillRectWithClearBrushPaintsNothing)
{
    const std::vector<TRect> rects{{3, 4, 10, 9}, {0, 0, kW, kH}, {-100, -100, 100, 100}};
    for (const TRect& rect : rects) {
        SCOPED_TRACE("FillRect" + Describe(rect));
        auto s = Make(kW, kH, kBackground);
        ASSERT_TRUE(s);
        TCanvas& c = s->Canvas();
        c.Brush.Color = kFill;
        c.Brush.Style = bsClear;
        c.FillRect(rect);
        EXPECT_TRUE(Picture(*s, [](int, int) { return kBackground; }));
    }
}

// Glyph shapes belong to the font the desktop picks, so these checks compare
// the surface with itself: the same text drawn over a clear and over a solid
// brush, and the same text drawn at two places.
namespace {

constexpr int kTextW = 200;
constexpr int kTextH = 40;
constexpr TColor kMarker = RGBToColor(0x00, 0xC8, 0x00);  // never a blend of cream and black

// Bounds of a set of pixels, with right and bottom exclusive: adding only (20, 10) gives 20, 10,
// 21, 11. The reversed starting values let the first pixel set all four sides, but they mean
// nothing while Count is 0, so callers check Count before trusting the sides.
struct Box {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    int Count = 0;
    void Add(int x, int y)
    {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x + 1);
        Bottom = std::max(Bottom, y + 1);
        ++Count;
    }
};

template <class Pred> Box Where(ContractSurface& s, Pred pred)
{
    Box box;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (pred(s.Pixel(x, y)))
                box.Add(x, y);
    return box;
}

// The marker colour is set even for a clear brush, so that a surface which fills behind the text
// anyway gives itself away.
void UseLabelStyle(TCanvas& c, TBrushStyle style)
{
    c.Brush.Style = style;
    c.Brush.Color = kMarker;
    c.Font = TFont{clBlack, "Ms Sans Serif", 8, fpFixed};
}

// The same label drawn on two fresh surfaces, over a clear and over a solid
// brush. `make` is the fixture's surface maker.
struct OverBothBrushes {
    std::unique_ptr<ContractSurface> Clear;
    std::unique_ptr<ContractSurface> Solid;
};

// Either pointer may be null in the result, in which case nothing has been drawn and the caller
// has to stop. Position, text and font are the same on both surfaces, so only the brush style can
// account for a difference.
template <class MakeSurface> OverBothBrushes DrawOverBothBrushes(MakeSurface make, int x, int y)
{
    OverBothBrushes drawn{make(kTextW, kTextH, kBackground), make(kTextW, kTextH, kBackground)};
    if (!drawn.Clear || !drawn.Solid)
        return drawn;
    UseLabelStyle(drawn.Clear->Canvas(), bsClear);
    UseLabelStyle(drawn.Solid->Canvas(), bsSolid);
    drawn.Clear->Canvas().TextOut(x, y, "36000");
    drawn.Solid->Canvas().TextOut(x, y, "36000");
    return drawn;
}

}  // namespace

TEST_P(CanvasTextContract, ClearBrushPaintsOnlyTheGlyphs)
{
    constexpr int kX = 20, kY = 10;
    auto [clear, solid] =
        DrawOverBothBrushes([this](int w, int h, TColor c) { return Make(w, h, c); }, kX, kY);
    ASSERT_TRUE(clear && solid);

    // Anything other than background counts as ink, which takes in the blended edge pixels of
    // smoothed glyphs as well as solid black.
    const Box ink = Where(*clear, [](TColor c) { return c != kBackground; });
    ASSERT_GT(ink.Count, 0) << "the text left no ink";
    EXPECT_EQ(Where(*clear, [](TColor c) { return c == kMarker; }).Count, 0)
        << "a clear brush painted its colour";

    // The solid brush fills the character cells, so wherever it shows, the
    // clear one must have left the background untouched.
    const Box cells = Where(*solid, [](TColor c) { return c == kMarker; });
    ASSERT_GT(cells.Count, 0) << "a solid brush did not fill behind the text";
    // Only pure marker pixels on the solid surface are compared. Pixels under a glyph or its
    // blended edges are not pure marker there and are left out, so ink on the clear surface is not
    // mistaken for background paint.
    int covered = 0;
    for (int y = 0; y < kTextH; ++y)
        for (int x = 0; x < kTextW; ++x)
            if (solid->Pixel(x, y) == kMarker && clear->Pixel(x, y) != kBackground)
                ++covered;
    EXPECT_EQ(covered, 0) << "pixels painted behind the glyphs with a clear brush";
}

TEST_P(CanvasTextContract, TextStartsAtItsTopLeftCorner)
{
    constexpr int kX = 20, kY = 10;
    auto [clear, solid] =
        DrawOverBothBrushes([this](int w, int h, TColor c) { return Make(w, h, c); }, kX, kY);
    ASSERT_TRUE(clear && solid);

    // The first character cell has its top-left corner at (x, y).
    const Box cells = Where(*solid, [](TColor c) { return c == kMarker; });
    // The filled cells give the exact corner, which ink cannot, since a glyph may start a little
    // inside its cell. The ink is therefore held only to a range.
    EXPECT_EQ(cells.Left, kX);
    EXPECT_EQ(cells.Top, kY);

    // An 8-point face at 96 dpi: ink begins within a few pixels of the
    // corner and stays within a line's height below it.
    const Box ink = Where(*clear, [](TColor c) { return c != kBackground; });
    ASSERT_GT(ink.Count, 0);
    EXPECT_GE(ink.Left, kX - 1);
    EXPECT_LE(ink.Left, kX + 4);
    EXPECT_GE(ink.Top, kY);
    EXPECT_LE(ink.Bottom, kY + 20);
    EXPECT_LE(ink.Right, kX + 5 * 16) << "five digits wider than 16 pixels each";
}

// The same text is drawn at x -10 and at x 30, so column x of the first surface must match column
// x + 40 of the second. Four digits leave ink to the right of column 0 after ten pixels are cut
// off, and the assertion on the ink count makes sure of it.
TEST_P(CanvasTextContract, TextPartlyOffTheLeftEdgeIsClippedNotMoved)
{
    // Label 0 of the ruler starts ten pixels left of the bitmap.
    constexpr int kShift = 40;
    auto off = Make(kTextW, kTextH, kBackground);
    auto whole = Make(kTextW, kTextH, kBackground);
    ASSERT_TRUE(off && whole);
    UseLabelStyle(off->Canvas(), bsClear);
    UseLabelStyle(whole->Canvas(), bsClear);
    off->Canvas().TextOut(-10, 1, "0000");
    whole->Canvas().TextOut(-10 + kShift, 1, "0000");

    ASSERT_GT(Where(*off, [](TColor c) { return c != kBackground; }).Count, 0)
        << "nothing of the text reached into the bitmap";
    int differ = 0;
    for (int y = 0; y < kTextH; ++y)
        for (int x = 0; x + kShift < kTextW; ++x)
            if (off->Pixel(x, y) != whole->Pixel(x + kShift, y))
                ++differ;
    EXPECT_EQ(differ, 0) << "the visible part differs from the same text drawn whole";
    // The last 40 columns, 160 to 199, have no counterpart on the shifted surface, so they are
    // checked against the background instead.
    for (int y = 0; y < kTextH; ++y)
        for (int x = kTextW - kShift; x < kTextW; ++x)
            ASSERT_EQ(off->Pixel(x, y), kBackground) << "ink far right of the text";
}

// Coordinates that wrap round inside a toolkit could bring distant text back into view. Both brush
// styles are tried, because a solid brush would show a stray character cell even where no glyph
// ink landed.
TEST_P(CanvasTextContract, TextFromFarAwayLeavesTheSurfaceAlone)
{
    // Past the toolkits' coordinate range (GDI keeps 27 bits), both ways and
    // just beyond where the layer stops handing text on.
    const TPoint starts[] = {{-2000000000, 1}, {2000000000, 1}, {1, -2000000000},
                             {1, 2000000000},  {-(1 << 24), 1}, {-(1 << 24) - 1, 1}};
    for (const TPoint at : starts) {
        for (const TBrushStyle style : {bsClear, bsSolid}) {
            auto surface = Make(kTextW, kTextH, kBackground);
            ASSERT_TRUE(surface);
            UseLabelStyle(surface->Canvas(), style);
            surface->Canvas().TextOut(at.X, at.Y, "36000");
            EXPECT_EQ(Where(*surface, [](TColor c) { return c != kBackground; }).Count, 0)
                << "text at (" << at.X << ", " << at.Y << ") reached the surface";
        }
    }
}

// Only surfaces that draw real glyphs instantiate the text suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CanvasTextContract);
