// The Linux program end to end on Wayland: a private headless sway, input
// from one virtual pointer and keyboard, the window's pixels read back with
// grim and compared exactly with the reference rendering of the strip. Every
// scenario runs at output scale 1 and 2: at scale 2 the layout is the
// 192-DPI one and the strip stays in device pixels, so a drag of N device
// pixels pans N and the ticks are one device pixel wide, 10 apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/WaylandInput.h"
#include "tests/e2e/harness/WaylandSession.h"

namespace e2e {
namespace {

std::string InputClientPath;

class OnWayland : public ::testing::Test {
protected:
    void Start(int scale)
    {
        Layout.Dpi = 96 * scale;
        CompositorOptions options;
        options.Scale = scale;
        Sway = std::make_unique<Compositor>(options);
        // The devices exist before the program binds the seat.
        Input = std::make_unique<VirtualInput>(*Sway, InputClientPath);
        Ref = &WaylandReference(*Sway, CurrentTarget(), Layout.Dpi);
        App = std::make_unique<WaylandSession>(*Sway, *Input, CurrentTarget());
    }

    void TearDown() override
    {
        // Whatever a test did, the program must still close cleanly; one
        // that ended on its own must have ended with status 0 too.
        if (App && App->Program().Running()) {
            const auto status = App->Close();
            EXPECT_EQ(status, std::optional<int>(0)) << "closing the window after the test";
        } else if (App) {
            EXPECT_EQ(App->Program().Wait(0s), std::optional<int>(0)) << "the program's exit status";
        }
        App.reset();
        Input.reset();
        Sway.reset();
    }

    int ViewportWidth() const { return Layout.ViewportWidth() + App->ClientSize().X - Layout.ClientWidth(); }

    bool ExpectOffset(int offset, const std::string& what, bool settleFirst = false)
    {
        const int width = ViewportWidth();
        const Image shot = settleFirst ? App->Settle() : App->WaitFor([&](const Image& s) {
            return ShowsStrip(*Ref, s, offset, width);
        });
        if (ShowsStrip(*Ref, shot, offset, width))
            return true;
        ADD_FAILURE() << what << " at scale " << Sway->Scale() << ": " << ExplainStrip(*Ref, shot, offset, width);
        return false;
    }

    // The strip's ticks at row kGrabRow: black exactly where a strip column
    // is a multiple of 10, one device pixel wide.
    void ExpectTicks(const Image& shot, int offset, const std::string& what)
    {
        for (int x = 0; x < ViewportWidth(); ++x) {
            const bool tick = (x - offset) % 10 == 0;
            ASSERT_EQ(shot.At(x, kGrabRow) == Rgb(0, 0, 0), tick)
                << "x " << x << " " << what << "; " << KeepPicture(shot, "ticks");
        }
    }

    void Stroke(int x, int y, int toX, unsigned button = 1) const
    {
        App->MoveTo(x, y);
        App->Press(button);
        App->GlideTo(toX, y, 6);
        App->Release(button);
    }

    // Drags the strip leftwards in strokes as wide as the output allows
    // until it meets its bound, checking every stroke. Returns the offset.
    int DragToFarEnd(int offset)
    {
        const int width = ViewportWidth();
        const int bound = width - kStripWidth;
        const int grabX = width - 5;
        const int outputLeft = -App->ClientOrigin().X;
        for (int stroke = 0; stroke < 100; ++stroke) {
            const bool atBound = offset == bound;
            Stroke(grabX, kGrabRow, outputLeft);
            offset = std::max(bound, offset + outputLeft - grabX);
            if (!ExpectOffset(offset, "stroke " + std::to_string(stroke + 1) + " to the far end"))
                return offset;
            if (atBound)
                return offset;
        }
        ADD_FAILURE() << "the strip never reached its bound";
        return offset;
    }

    int BarRow() const { return Layout.BarTop() + Layout.BarHeight() / 2; }
    int RightArrowX() const { return Layout.BarLeft() + Layout.BarWidth() - Layout.BarHeight() / 2; }
    int LeftArrowX() const { return Layout.BarLeft() + Layout.BarHeight() / 2; }

    Geometry Layout;
    std::unique_ptr<Compositor> Sway;
    std::unique_ptr<VirtualInput> Input;
    const Reference* Ref = nullptr;
    std::unique_ptr<WaylandSession> App;
};

std::string ScaleName(int scale)
{
    return "Scale" + std::to_string(scale);
}

const auto kScales = ::testing::Values(1, 2);

// A table's case at a scale: "LeftBy100_Scale2".
template <typename Case>
std::string CaseAndScale(const ::testing::TestParamInfo<std::tuple<int, Case>>& paramInfo)
{
    return std::string(std::get<1>(paramInfo.param).Name) + "_" + ScaleName(std::get<0>(paramInfo.param));
}

class AtScale : public OnWayland, public ::testing::WithParamInterface<int> {};

// ---------------------------------------------------------------- opening

TEST_P(AtScale, OpensAtTheScaledSizeWithTheStripInDevicePixels)
{
    const int scale = GetParam();
    Start(scale);
    EXPECT_EQ(App->ClientSize(), (Point{994 * scale, 195 * scale}));
    EXPECT_TRUE(App->Focused()) << "the window does not hold the keyboard focus";
    ExpectOffset(0, "as opened", true);
    const Image shot = App->Screenshot();
    ExpectTicks(shot, 0, "as opened");

    // The scroll bar where the scaled layout puts it, its thumb right after
    // the left arrow button.
    const ThumbScan bar = ScanBar(shot, Layout);
    ASSERT_GT(bar.ArrowWidth, 0) << "no arrow buttons found; bar: " << KeepPicture(shot, "bar");
    const int thumbLeft = Layout.BarLeft() + bar.ArrowWidth;
    for (int x = thumbLeft; x <= bar.ThumbRight; ++x)
        ASSERT_FALSE(bar.IsGroove(x)) << "groove at x " << x << " before the thumb ends; bar: "
                                      << KeepPicture(shot, "bar");
    EXPECT_TRUE(bar.IsGroove(bar.ThumbRight + 1));
    EXPECT_LT(bar.ThumbRight - thumbLeft, Layout.BarWidth() / 4) << "a thumb that long is no thumb";
}

TEST_P(AtScale, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    Start(GetParam());
    ExpectOffset(0, "as opened", true);
    EXPECT_EQ(App->Close(), std::optional<int>(0));
}

// ---------------------------------------------------------------- drags

struct DragStep {
    int Dx;      // pointer movement from the press, cumulative, device pixels
    int Offset;  // what the viewport then shows
};

struct DragCase {
    const char* Name;
    unsigned Button;
    int Y;  // client row of the press, device pixels
    std::vector<DragStep> Steps;
};

std::ostream& operator<<(std::ostream& out, const DragCase& c)
{
    return out << c.Name;
}

class StripDrag : public OnWayland, public ::testing::WithParamInterface<std::tuple<int, DragCase>> {};

TEST_P(StripDrag, MovesTheStripByThePointersDevicePixels)
{
    const auto& [scale, c] = GetParam();
    Start(scale);
    const int pressX = 500 * scale + 1;  // an odd device pixel at scale 2
    // The pointer comes in from outside the window: its first motion there
    // is an enter, which the program must take as a position.
    App->MoveTo(-20, c.Y);
    App->MoveTo(pressX, c.Y);
    App->Press(c.Button);
    for (const DragStep& step : c.Steps) {
        App->GlideTo(pressX + step.Dx, c.Y, 5);
        ExpectOffset(step.Offset, "after moving " + std::to_string(step.Dx), step.Offset == 0);
    }
    App->Release(c.Button);
    const int last = c.Steps.back().Offset;
    ExpectOffset(last, "after the release", true);
    // Once released, moving the pointer moves nothing.
    App->GlideTo(pressX - 300, c.Y, 4);
    ExpectOffset(last, "moving after the release", true);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StripDrag,
    ::testing::Combine(
        kScales,
        ::testing::Values(DragCase{"LeftBy100", 1, kGrabRow, {{-100, -100}}},
                          DragCase{"LeftBy37ThenBackBy12", 1, kGrabRow, {{-37, -37}, {-25, -25}}},
                          // The far left bound: past the start and back, the
                          // strip waits for the grabbed point.
                          DragCase{"PastTheStartAndBack", 1, kGrabRow, {{120, 0}, {40, 0}, {-30, -30}, {-131, -131}}},
                          // Rows are device pixels too: 23 is above what a
                          // press may grab, 24 is not.
                          DragCase{"AtRow23NothingHappens", 1, 23, {{-100, 0}}},
                          DragCase{"AtRow24Drags", 1, 24, {{-100, -100}}},
                          DragCase{"RightButtonDoesNotDrag", 3, kGrabRow, {{-100, 0}}})),
    CaseAndScale<DragCase>);

// The far right bound: the strip's last column stops at the viewport's last
// one, and further strokes leave it there.
TEST_P(AtScale, DragToTheFarEndStopsWithTheStripEndAtTheViewportEdge)
{
    Start(GetParam());
    EXPECT_EQ(DragToFarEnd(0), ViewportWidth() - kStripWidth);
    const Image shot = App->Screenshot();
    for (int y = 0; y < kStripRows; ++y)
        ASSERT_NE(shot.At(ViewportWidth() - 1, y), kViewportColour) << "row " << y;
}

// ---------------------------------------------------------------- scroll bar

struct ArrowCase {
    const char* Name;
    int DragFirst;  // a strip drag by this much before clicking (0: none)
    int RightClicks;
    int LeftClicks;
    int Offset;
};

std::ostream& operator<<(std::ostream& out, const ArrowCase& c)
{
    return out << c.Name;
}

class ArrowClick : public OnWayland, public ::testing::WithParamInterface<std::tuple<int, ArrowCase>> {};

TEST_P(ArrowClick, MovesTheStripByTheLineStep)
{
    const auto& [scale, c] = GetParam();
    Start(scale);
    if (c.DragFirst != 0) {
        Stroke(600, kGrabRow, 600 + c.DragFirst);
        ExpectOffset(c.DragFirst, "after the drag");
    }
    for (int i = 0; i < c.RightClicks + c.LeftClicks; ++i) {
        App->MoveTo(i < c.RightClicks ? RightArrowX() : LeftArrowX(), BarRow());
        App->Press();
        App->Release();
        App->Settle();
    }
    ExpectOffset(c.Offset, "after the clicks", c.Offset == 0);
}

INSTANTIATE_TEST_SUITE_P(
    ScrollBar, ArrowClick,
    ::testing::Combine(kScales, ::testing::Values(ArrowCase{"RightArrowOnce", 0, 1, 0, -10},
                                                  ArrowCase{"RightArrowThrice", 0, 3, 0, -30},
                                                  ArrowCase{"RightThenLeft", 0, 3, 1, -20},
                                                  ArrowCase{"LeftArrowAtZeroStays", 0, 0, 2, 0},
                                                  // The bar keeps its own position; a drag does not move it.
                                                  ArrowCase{"RightArrowAfterADrag", -500, 1, 0, -10})),
    CaseAndScale<ArrowCase>);

// Keys reach the scroll bar from the start, with nothing clicked first.
struct KeysCase {
    const char* Name;
    std::vector<std::string> Keys;
    int Offset;
};

std::ostream& operator<<(std::ostream& out, const KeysCase& c)
{
    return out << c.Name;
}

class KeysOnTheBar : public OnWayland, public ::testing::WithParamInterface<std::tuple<int, KeysCase>> {};

TEST_P(KeysOnTheBar, MoveTheStripFromTheStart)
{
    const auto& [scale, c] = GetParam();
    Start(scale);
    for (const std::string& key : c.Keys) {
        App->Key(key);
        App->Settle();
    }
    ExpectOffset(c.Offset, "after the keys", c.Offset == 0);
}

INSTANTIATE_TEST_SUITE_P(
    ScrollBar, KeysOnTheBar,
    ::testing::Combine(kScales, ::testing::Values(KeysCase{"Right", {"Right"}, -10},
                                                  KeysCase{"RightRightLeft", {"Right", "Right", "Left"}, -10},
                                                  KeysCase{"PageDownTwicePageUp", {"Next", "Next", "Prior"}, -50},
                                                  KeysCase{"End", {"End"}, -kStripWidth},
                                                  KeysCase{"EndHome", {"End", "Home"}, 0},
                                                  KeysCase{"EndLeft", {"End", "Left"}, 10 - kStripWidth})),
    CaseAndScale<KeysCase>);

TEST_P(AtScale, DraggingTheThumbMovesTheStripToMinusThePosition)
{
    Start(GetParam());
    const Image before = App->Settle();
    const ThumbScan start = ScanBar(before, Layout);
    ASSERT_GT(start.ArrowWidth, 0) << KeepPicture(before, "bar");
    const int thumbLeft = Layout.BarLeft() + start.ArrowWidth;
    const int thumbLength = start.ThumbRight - thumbLeft + 1;
    const int span = Layout.BarWidth() - 2 * start.ArrowWidth - thumbLength;
    const double perPixel = double(kStripWidth) / span;

    const int travel = 301;
    const int grabX = (thumbLeft + start.ThumbRight) / 2;
    App->MoveTo(grabX, BarRow());
    App->Press();
    App->GlideTo(grabX + travel, BarRow(), 10);
    const Image during = App->Settle();
    const ThumbScan moved = ScanBar(during, Layout);
    EXPECT_EQ(moved.ThumbRight - start.ThumbRight, travel) << KeepPicture(during, "thumb-during");
    App->Release();

    const Image after = App->Settle();
    const auto offset = Ref->FindOffset(after.Crop(0, 0, ViewportWidth(), kStripRows));
    ASSERT_TRUE(offset.has_value()) << KeepPicture(after, "strip-after");
    EXPECT_LE(std::abs(-*offset - travel * perPixel), perPixel)
        << "offset " << *offset << " for " << travel << " device pixels of thumb travel at " << perPixel
        << " positions per pixel";
    EXPECT_EQ(ScanBar(after, Layout).ThumbRight, moved.ThumbRight) << "the thumb moved on release";

    // The strip stands at minus the bar's position: one line step further
    // puts it exactly ten pixels on.
    App->MoveTo(RightArrowX(), BarRow());
    App->Press();
    App->Release();
    ExpectOffset(*offset - 10, "one right-arrow click after the thumb drag");
}

// ---------------------------------------------------------------- scale change

// The output's scale changing under the open window (the display settings,
// or the window moved to another monitor): the layout follows it; the
// strip, painted once in device pixels, and its offset do not.
TEST_P(AtScale, ScaleChangeWhileOpenRescalesTheLayoutAndKeepsTheStripAndItsOffset)
{
    const int first = GetParam();
    const int other = first == 1 ? 2 : 1;
    Start(first);
    Stroke(600, kGrabRow, 300);
    ExpectOffset(-300, "before the change");
    int offset = -300;

    for (const int scale : {other, first}) {
        const std::string at = "after the change to scale " + std::to_string(scale);
        const Point size = App->ChangeScale(scale);
        Layout.Dpi = 96 * scale;
        ASSERT_EQ(size, (Point{994 * scale, 195 * scale}))
            << "client area " << at << "; " << KeepPicture(App->Screenshot(), "client");
        ASSERT_EQ(ViewportWidth(), Layout.ViewportWidth());
        ExpectOffset(offset, "the strip " + at, true);
        const Image shot = App->Screenshot();
        ExpectTicks(shot, offset, at);
        const ThumbScan bar = ScanBar(shot, Layout);
        EXPECT_GT(bar.ArrowWidth, 0) << "no scroll bar where the scaled layout puts it " << at << "; "
                                     << KeepPicture(shot, "bar");
        // A drag still pans by the pointer's device pixels.
        Stroke(700, kGrabRow, 577);
        offset -= 123;
        ExpectOffset(offset, "a drag " + at);
    }
}

INSTANTIATE_TEST_SUITE_P(Wayland, AtScale, kScales,
                         [](const auto& paramInfo) { return ScaleName(paramInfo.param); });

}  // namespace
}  // namespace e2e

int main(int argc, char** argv)
{
    // --input-client=PATH: the virtual pointer and keyboard client.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--input-client=", 0) == 0)
            e2e::InputClientPath = arg.substr(std::string("--input-client=").size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    e2e::SetCurrentTarget(e2e::ParseTarget(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
