// The ruler program end to end: a private X server, real pointer events,
// and the window's pixels compared exactly with a reference rendering of the
// strip made by the same drawing and font machinery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/StripScenario.h"
#include "tests/e2e/harness/Support.h"

namespace e2e {
namespace {

class RulerWindow : public StripScenario {
protected:
    void Start(int dpi = 96, int screenWidth = 1920, int screenHeight = 1080,
               bool xsettings = false, const std::vector<std::string>& environment = {})
    {
        Layout.Dpi = dpi;
        ServerOptions options;
        options.Dpi = dpi;
        options.Width = screenWidth;
        options.Height = screenHeight;
        options.WindowManager = true;
        options.XSettings = xsettings;
        options.Desktop = Desktop;
        Server = std::make_unique<XServer>(options);
        Ref = &Reference::For(*Server, CurrentTarget());
        App = std::make_unique<Session>(*Server, CurrentTarget(), "Form1", environment);
        Window = App.get();
    }

    void TearDown() override
    {
        ExpectCleanEnd();
        App.reset();
        Server.reset();
    }

    std::optional<CursorImage> ShownCursor() const override { return App->Cursor(); }

    // Maximized, the viewport widens by the gain in client width, the bar
    // keeps its size and place and the drag bound follows; restored, all is
    // as it was.
    void MaximizeAndRestore()
    {
        const Image bar = BarOf(App->Settle());

        const Point maximized = App->SetMaximized(true);
        ASSERT_GT(maximized.X, 994) << "the window manager did not maximize the window";
        const int wide = ExpectMaximizedAtZero(maximized.X, bar);
        EXPECT_EQ(wide, 991 + maximized.X - 994);

        EXPECT_EQ(DragToFarEnd(0), wide - kStripWidth);

        const Point restored = App->SetMaximized(false);
        EXPECT_EQ(restored.X, 994);
        EXPECT_EQ(restored.Y, 195);
        EXPECT_EQ(ViewportWidth(), 991);
        ExpectOffset(wide - kStripWidth, "restored", true);
        EXPECT_EQ(DragToFarEnd(wide - kStripWidth), -35009);
    }

    std::unique_ptr<XServer> Server;
    std::unique_ptr<Session> App;
    std::string Desktop;  // the window manager, openbox where empty
};

// ---------------------------------------------------------------- opening

TEST_F(RulerWindow, OpensAtStripStartWithTheBarAtZero)
{
    Start();
    const Point size = App->ClientSize();
    EXPECT_EQ(size.X, 994);
    EXPECT_EQ(size.Y, 195);
    ExpectOffset(0, "as opened", true);

    // The thumb sits right after the left arrow button.
    const Image shot = App->Screenshot();
    ExpectBarAtZero(shot);
    ASSERT_FALSE(HasFatalFailure());

    // What neither the viewport nor the bar covers shows the window's own
    // colour: one colour throughout, and not the black of unpainted pixels.
    const std::uint32_t face = shot.At(Layout.ClientWidth() - 1, 0);
    EXPECT_NE(face, Rgb(0, 0, 0)) << Keep(shot, "window");
    for (int x = Layout.ViewportWidth(); x < Layout.ClientWidth(); ++x)
        for (int row = 0; row < Layout.ClientHeight(); ++row)
            ASSERT_EQ(shot.At(x, row), face) << "right margin at (" << x << "," << row << ")";
    for (int x = 0; x < Layout.ClientWidth(); ++x) {
        ASSERT_EQ(shot.At(x, Layout.ViewportHeight()), face) << "gap above the bar at x " << x;
        ASSERT_EQ(shot.At(x, Layout.ClientHeight() - 1), face) << "bottom margin at x " << x;
    }
}

TEST_F(RulerWindow, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    Start();
    ExpectOffset(0, "as opened", true);
    EXPECT_EQ(App->Close(), std::optional<int>(0));
}

// ---------------------------------------------------------------- drags

class StripDrag : public RulerWindow, public ::testing::WithParamInterface<DragCase> {};

TEST_P(StripDrag, MovesTheStripAsThePointerDoes)
{
    Start();
    DragStrip(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Drags, StripDrag, ::testing::ValuesIn(DragCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(RulerWindow, DragToTheFarEndStopsWithTheStripEndAtTheViewportEdge)
{
    Start();
    const int offset = DragToFarEnd(0);
    EXPECT_EQ(offset, -35009);
    // The last strip column is the viewport's last column: nothing of the
    // viewport's own colour shows.
    const Image shot = App->Screenshot();
    for (int y = 0; y < kStripRows; ++y)
        ASSERT_NE(shot.At(990, y), kViewportColour) << "row " << y;
}

TEST_F(RulerWindow, DragNearTheStripsFarEndFollowsThePointerExactly)
{
    Start();
    int offset = DragToFarEnd(0);
    ASSERT_EQ(offset, -35009);
    // Grab the strip at x 35909, far beyond 16-bit coordinates, and check
    // that the grabbed point stays under the pointer, inside the window and
    // outside it, until the bound holds the strip.
    const int grabX = 900;
    const int grabbed = grabX - offset;
    ASSERT_GT(grabbed, 32767);
    App->MoveTo(grabX, kGrabRow);
    App->Press();
    for (const int x : {901, 913, 1000, 1150, 700, 455, 37, 1300, 905, 880}) {
        App->GlideTo(x, kGrabRow, 3);
        const int expected = std::max(ViewportWidth() - kStripWidth, x - grabbed);
        if (!ExpectOffset(expected, "pointer at client x " + std::to_string(x)))
            break;
    }
    App->Release();
    ExpectOffset(-35009, "after the release", true);
}

// ---------------------------------------------------------------- scroll bar

class ArrowClick : public RulerWindow, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowClick, MovesTheStripByTheLineStep)
{
    Start();
    ClickArrows(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, ArrowClick, ::testing::ValuesIn(ArrowCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(RulerWindow, DraggingTheThumbMovesTheStripToMinusThePosition)
{
    Start();
    DragThumb(300);
}

TEST_F(RulerWindow, ThumbAtTheEndHidesTheStripAndADragReturnsItToTheBound)
{
    Start();
    const ThumbScan start = ScanBar(App->Settle(), Layout);
    ASSERT_GT(start.ArrowWidth, 0);
    const int y = BarRow();
    App->MoveTo(start.ThumbRight - 3, y);
    App->Press();
    // Past the bar's end (and the window's edge), but not far: Wine's
    // scroll bar puts the thumb back where the drag started once the
    // pointer strays a few bar heights from the bar, along it as well as
    // across it (as Windows' does across it).
    App->GlideTo(Layout.BarLeft() + Layout.BarWidth() + Layout.BarHeight(), y, 6);
    App->Release();
    // Position 36000: the whole strip is left of the viewport.
    ExpectOffset(-kStripWidth, "thumb at the end");
    // Ten clicks in the track before the thumb, a page of 50 each.
    for (int i = 0; i < 10; ++i) {
        App->MoveTo(Layout.BarLeft() + Layout.BarWidth() / 4, y);
        App->Press();
        App->Release();
        App->Settle();
    }
    ExpectOffset(500 - kStripWidth, "ten pages back from the end");
    // A drag on what shows of the strip starts from the offset the bar set;
    // its first move brings the strip up to the drag's bound.
    App->MoveTo(100, kGrabRow);
    App->Press();
    App->GlideTo(95, kGrabRow, 1);
    ExpectOffset(991 - kStripWidth, "first move of a drag after scrolling near the end");
    App->Release();
}

// ---------------------------------------------------------------- window

TEST_F(RulerWindow, MaximizeWidensTheViewportAndTheDragBoundFollows)
{
    Start();
    MaximizeAndRestore();
}

// ---------------------------------------------------------------- DPI

TEST_F(RulerWindow, AtDoubleDpiTheLayoutScalesAndTheRulerStaysInDevicePixels)
{
    Start(192, 2560, 1440);
    const Point size = App->ClientSize();
    EXPECT_EQ(size.X, 1988);
    EXPECT_EQ(size.Y, 390);
    ASSERT_EQ(ViewportWidth(), 1982);
    ExpectOffset(0, "as opened at 192 DPI", true);
    // The image keeps its scaled height; below the 172 painted rows its
    // bitmap is blank cream.
    const Image shot = App->Screenshot();
    for (int y = kStripRows; y < Layout.ViewportHeight(); ++y)
        for (int x = 0; x < 1982; x += 1)
            ASSERT_EQ(shot.At(x, y), kCream)
                << "(" << x << "," << y << ") " << Keep(shot, "dpi192");

    // Code values are device pixels: row 23 is still too high to grab, row
    // 24 is not, and 100 pixels of pointer travel are 100 pixels of strip.
    Stroke(1000, 23, 900);
    ExpectOffset(0, "press at row 23", true);
    Stroke(1000, 24, 900);
    ExpectOffset(-100, "drag from row 24");
}

// Qt's own scale settings, as a desktop sets them for Qt programs (KDE
// sets QT_SCREEN_SCALE_FACTORS beside Xft.dpi): the layout is the one for
// the DPI a Qt program gets from them, the strip stays in device pixels,
// and a drag moves it by the pointer's device pixels, odd ones too.
struct ScaleCase {
    const char* Name;
    int XftDpi;
    std::vector<std::string> Environment;
    int Dpi;     // what the layout is made for
    Point Size;  // its client size, to the nearest the ratio allows (even at 2)
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c)
{
    return out << c.Name;
}

class QtScaleSettings : public RulerWindow, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(QtScaleSettings, LayOutForTheDpiTimesTheFactorWithTheStripInDevicePixels)
{
    if (CurrentTarget().Name != "qt")
        GTEST_SKIP() << "Qt's settings";
    const ScaleCase& c = GetParam();
    Start(c.XftDpi, 3200, 1440, false, c.Environment);
    // The reference strip drawn with the same settings: its DPI is the
    // layer's own reading of them.
    std::string setup = "qt-scale";
    for (const std::string& variable : c.Environment)
        setup += "|" + variable;
    const Reference scaled(Reference::Render(CurrentTarget().ReferenceCommand,
                                             Server->ChildEnvironment(c.Environment),
                                             setup + "@" + std::to_string(c.XftDpi)),
                           Reference::kViewportColour);
    Ref = &scaled;
    Layout.Dpi = c.Dpi;
    EXPECT_EQ(App->ClientSize(), c.Size);
    ExpectOffset(0, "as opened", true);
    Stroke(1000, kGrabRow, 900);
    ExpectOffset(-100, "after a drag of 100 pixels");
    Stroke(1001, kGrabRow, 998);
    ExpectOffset(-103, "after a drag of 3 pixels more");
    Ref = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Qt, QtScaleSettings,
    ::testing::Values(
        ScaleCase{"ScaleFactor2", 96, {"QT_SCALE_FACTOR=2"}, 192, {1988, 390}},
        ScaleCase{"ScaleFactor1_5", 96, {"QT_SCALE_FACTOR=1.5"}, 144, {1491, 293}},
        ScaleCase{"ScaleFactor2AtXftDpi144", 144, {"QT_SCALE_FACTOR=2"}, 288, {2982, 586}},
        ScaleCase{
            "ScreenScaleFactor2", 96, {"QT_SCREEN_SCALE_FACTORS=screen=2;"}, 192, {1988, 390}},
        // KDE at 200 %: both say the same scale, which counts once.
        ScaleCase{"ScreenScaleFactor2AtXftDpi192",
                  192,
                  {"QT_SCREEN_SCALE_FACTORS=screen=2;"},
                  192,
                  {1988, 390}},
        ScaleCase{
            "HighDpiScalingOnAtXftDpi192", 192, {"QT_ENABLE_HIGHDPI_SCALING=1"}, 192, {1988, 390}},
        ScaleCase{"HighDpiScalingOffWithScaleFactor2",
                  96,
                  {"QT_ENABLE_HIGHDPI_SCALING=0", "QT_SCALE_FACTOR=2"},
                  192,
                  {1988, 390}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

// The monitor's DPI changing under the open window (moved to another
// monitor, or the desktop's setting changed): the layout follows it, the
// strip and the offset, which are device pixels, do not.
TEST_F(RulerWindow, DpiChangeWhileOpenRescalesTheLayoutAndLeavesTheStripInDevicePixels)
{
    Start(96, 2560, 1440, true);
    ASSERT_EQ(App->ClientSize(), (Point{994, 195}));
    Stroke(600, kGrabRow, 300);
    ExpectOffset(-300, "before the change");
    int offset = -300;

    struct Step {
        int Dpi;
        Point Client;
    };
    for (const Step step : {Step{192, {1988, 390}}, Step{96, {994, 195}}}) {
        const std::string at = "at " + std::to_string(step.Dpi) + " DPI";
        const Point size = App->ChangeDpi(step.Dpi, step.Client);
        Layout.Dpi = step.Dpi;
        ExpectRescaled(size, step.Client, offset, at);
        ASSERT_FALSE(HasFatalFailure());
        // A drag's bound follows the viewport's new width.
        offset = DragToFarEnd(offset);
        EXPECT_EQ(offset, ViewportWidth() - kStripWidth) << at;
    }
}

// ---------------------------------------------------------------- what else a user can do

// Switching to another program in the middle of a drag ends the drag: with
// the button still held, moving the pointer no longer pans, the cursor is
// the default one again, and the next press starts a drag of its own.
TEST_F(RulerWindow, AnotherWindowActivatedMidDragEndsTheDrag)
{
    Start();
    App->MoveTo(500, kGrabRow);
    App->Settle();
    const CursorImage normal = App->Cursor();
    App->Press();
    App->GlideTo(400, kGrabRow, 4);
    ExpectOffset(-100, "dragging");
    EXPECT_NE(WaitForCursor([&](const CursorImage& now) { return now != normal; }), normal);

    App->ActivateAnotherWindow();
    const CursorImage after = WaitForCursor([&](const CursorImage& now) { return now == normal; });
    EXPECT_EQ(after, normal) << "the drag's cursor outlived the switch:\n" << after.Describe();
    App->GlideTo(200, kGrabRow, 4);
    ExpectOffset(-100, "moving with the button still held after the switch", true);
    App->Release();
    ExpectOffset(-100, "after the release", true);

    App->MoveTo(500, kGrabRow);
    App->Press();
    App->GlideTo(450, kGrabRow, 3);
    ExpectOffset(-150, "a new drag");
    App->Release();
}

// Holding a scroll bar button repeats its step; once released, the strip
// stands at minus the bar's final position, where its thumb shows it, and
// the next step goes on from there.
struct HoldCase {
    const char* Name;
    double BarFraction;  // where along the bar the button is held (1: right arrow)
    int Step;
};

std::ostream& operator<<(std::ostream& out, const HoldCase& c)
{
    return out << c.Name;
}

class HeldOnTheBar : public RulerWindow, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldOnTheBar, RepeatsAndLeavesTheStripAtMinusTheFinalPosition)
{
    const HoldCase& c = GetParam();
    Start();
    const ThumbScan start = ScanBar(App->Settle(), Layout);
    ASSERT_GT(start.ArrowWidth, 0);
    const int y = BarRow();
    const int x = c.BarFraction >= 1
                      ? RightArrowX()
                      : Layout.BarLeft() + static_cast<int>(Layout.BarWidth() * c.BarFraction);
    App->MoveTo(x, y);
    App->Press();
    std::this_thread::sleep_for(1200ms);
    App->Release();
    const Image shot = App->Settle();
    const auto found = Ref->FindOffset(shot.Crop(0, 0, ViewportWidth(), kStripRows));
    ASSERT_TRUE(found.has_value()) << Keep(shot, "held");
    const int position = -*found;
    EXPECT_EQ(position % c.Step, 0) << "position " << position;
    EXPECT_GE(position, 3 * c.Step) << "the held button did not repeat";

    // The thumb stands for the same position.
    const ThumbScan bar = ScanBar(shot, Layout);
    const int thumbLength = start.ThumbRight - (Layout.BarLeft() + start.ArrowWidth) + 1;
    const int span = Layout.BarWidth() - 2 * start.ArrowWidth - thumbLength;
    const double expectedRight = start.ThumbRight + double(position) * span / kStripWidth;
    EXPECT_LE(std::abs(bar.ThumbRight - expectedRight), 1.5)
        << "thumb ends at " << bar.ThumbRight << " for position " << position << "; "
        << Keep(shot, "bar");

    App->Key("Right");
    ExpectOffset(-position - 10, "the Right key after the hold");
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, HeldOnTheBar,
                         ::testing::Values(HoldCase{"RightArrow", 1.0, 10},
                                           HoldCase{"TrackAfterTheThumb", 0.75, 50}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

// The scroll bar is the window's only control that takes the keyboard: keys
// reach it from the start, with nothing clicked first.
class KeysOnTheBar : public RulerWindow, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeysOnTheBar, MoveTheStripFromTheStart)
{
    Start();
    PressKeys(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, KeysOnTheBar, ::testing::ValuesIn(KeysCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

// The two-headed arrow stays while a drag passes over the scroll bar and
// leaves the window, and the drag goes on out there.
TEST_F(RulerWindow, TheDragCursorStaysOverTheScrollBarAndOutsideTheWindow)
{
    Start();
    App->MoveTo(600, kGrabRow);
    App->Settle();
    const CursorImage normal = App->Cursor();
    App->Press();
    const CursorImage pressed =
        WaitForCursor([&](const CursorImage& now) { return now != normal; });
    ASSERT_NE(pressed, normal) << "the press started no drag";

    const int barRow = BarRow();
    struct Stop {
        const char* Where;
        int X, Y;
    };
    for (const Stop stop : {Stop{"over the scroll bar", 550, barRow},
                            Stop{"below the window", 500, Layout.ClientHeight() + 60},
                            Stop{"right of the window", Layout.ClientWidth() + 80, kGrabRow},
                            Stop{"back over the strip", 450, kGrabRow}}) {
        App->GlideTo(stop.X, stop.Y, 5);
        App->Settle();
        EXPECT_EQ(App->Cursor(), pressed) << stop.Where << ":\n" << App->Cursor().Describe();
    }
    ExpectOffset(-150, "the drag after its trip outside");
    App->Release();
    const CursorImage released =
        WaitForCursor([&](const CursorImage& now) { return now == normal; });
    EXPECT_EQ(released, normal) << "after the release:\n" << released.Describe();
}

// A single border: the user cannot resize the window, while maximizing and
// restoring still work.
TEST_F(RulerWindow, TheWindowCannotBeResizedButMaximizes)
{
    Start();
    for (const Point asked : {Point{1200, 300}, Point{700, 150}}) {
        EXPECT_EQ(App->RequestClientSize(asked), (Point{994, 195})) << "asked for " << asked;
        ExpectOffset(
            0, "after asking for " + std::to_string(asked.X) + "x" + std::to_string(asked.Y), true);
    }
    EXPECT_GT(App->SetMaximized(true).X, 994);
    EXPECT_EQ(App->SetMaximized(false), (Point{994, 195}));
    ExpectOffset(0, "restored", true);
}

// The scroll bar's own menu (a right click on it): each choice moves the
// strip as the same action by mouse or key would, and the bar goes on from
// where it left it.
struct MenuCase {
    const char* Name;
    std::vector<std::string> KeysFirst;
    int Item;    // place on the menu, from the top
    int Offset;  // after the choice; 1 for "where the menu was opened"
    const char* KeyAfter;
    int Step;  // what that key then moves
};

std::ostream& operator<<(std::ostream& out, const MenuCase& c)
{
    return out << c.Name;
}

class ScrollBarMenu : public RulerWindow, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ScrollBarMenu, EachChoiceMovesTheStripAndTheBarGoesOnFromThere)
{
    if (CurrentTarget().Name.rfind("wine", 0) == 0)
        GTEST_SKIP() << "Wine's scroll bar control has no menu of its own";
    const MenuCase& c = GetParam();
    Start();
    int offset = 0;
    for (const std::string& key : c.KeysFirst) {
        App->Key(key);
        offset -= key == "Next" ? 50 : 10;
    }
    ExpectOffset(offset, "before the menu", offset == 0);

    const int y = BarRow();
    const int x = Layout.BarLeft() + Layout.BarWidth() / 2;
    App->MoveTo(x, y);
    App->Press(3);
    App->Release(3);
    App->Settle();
    for (int i = 0; i <= c.Item; ++i)
        App->Key("Down");
    App->Key("Return");
    const Image shot = App->Settle();
    if (c.Offset == 1) {
        // The thumb's middle where the menu was opened: the bar's middle.
        const auto found = Ref->FindOffset(shot.Crop(0, 0, ViewportWidth(), kStripRows));
        ASSERT_TRUE(found.has_value()) << Keep(shot, "menu");
        EXPECT_NEAR(*found, -kStripWidth / 2.0, 100) << Keep(shot, "menu");
        offset = *found;
    } else {
        offset = c.Offset;
        ASSERT_TRUE(ExpectOffset(offset, "after the menu choice"));
    }
    App->Key(c.KeyAfter);
    ExpectOffset(offset - c.Step, std::string("the ") + c.KeyAfter + " key after the menu");
}

INSTANTIATE_TEST_SUITE_P(
    ScrollBar, ScrollBarMenu,
    ::testing::Values(MenuCase{"ScrollHere", {}, 0, 1, "Right", 10},
                      MenuCase{"LeftEdge", {"Next", "Next", "Next"}, 1, 0, "Right", 10},
                      MenuCase{"RightEdge", {}, 2, -kStripWidth, "Left", -10},
                      MenuCase{"PageLeft", {"Next", "Next", "Next"}, 3, -100, "Right", 10},
                      MenuCase{"PageRight", {}, 4, -50, "Right", 10},
                      MenuCase{"ScrollLeft", {"Next", "Next", "Next"}, 5, -140, "Right", 10},
                      MenuCase{"ScrollRight", {}, 6, -10, "Right", 10}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

// ---------------------------------------------------------------- the desktops' window managers

// The window under openbox and the window managers of GNOME, KDE and XFCE,
// as a user there meets it: a drag of its frame's edge and corner, where the window
// manager shows a resize cursor, never changes its size, not even while it
// lasts; maximize and restore, minimize and restore, a drag of the strip,
// a key, and alt+F4.
class OnDesktop : public RulerWindow, public ::testing::WithParamInterface<const char*> {
protected:
    // Drags the frame from the first point of `from` + k × `step`
    // (screen pixels, k = 0 … 24) where the window manager shows a cursor
    // of its own (neither the program's, nor the title bar's, nor the
    // desktop's), by (100, 100) × `step`; the size must hold throughout.
    // Where there is no such point (no resize border: xfwm4), from `from`,
    // the frame's first pixel out, and false.
    bool DragFrame(Point from, Point step, const std::string& what)
    {
        const Point origin = App->ClientOrigin();
        App->MoveToScreen(origin.X + 300, origin.Y - 8);
        App->Settle();
        const CursorImage title = App->Cursor();
        App->MoveToScreen(from.X + 60 * step.X, from.Y + 60 * step.Y);
        App->Settle();
        const CursorImage desktop = App->Cursor();
        std::optional<Point> zone;
        for (int k = 0; k < 25 && !zone; ++k) {
            const Point at{from.X + k * step.X, from.Y + k * step.Y};
            App->MoveToScreen(at.X, at.Y);
            App->Settle();
            const CursorImage shown = App->Cursor();
            if (!(shown == title) && !(shown == desktop) && !(shown == InClient_)) {
                zone = at;
                Trace(what + ": cursor '" + shown.Name + "' at " + std::to_string(k) +
                      " pixels out, (" + std::to_string(at.X) + "," + std::to_string(at.Y) + ")");
            }
        }
        const bool found = zone.has_value();
        if (!zone)
            zone = from;
        App->MoveToScreen(zone->X, zone->Y);
        App->Settle();
        App->Press();
        for (int d = 10; d <= 100; d += 10) {
            App->MoveToScreen(zone->X + d * step.X, zone->Y + d * step.Y);
            EXPECT_EQ(App->ClientSize(), (Point{994, 195}))
                << what << ", " << d << " pixels into the drag";
        }
        App->Settle();
        EXPECT_EQ(App->ClientSize(), (Point{994, 195})) << what << ", at the drag's end";
        App->Release();
        App->Settle();
        EXPECT_EQ(App->ClientSize(), (Point{994, 195})) << what << ", released";
        return found;
    }

    CursorImage InClient_;
};

TEST_P(OnDesktop, TheFrameHoldsItsSizeAndTheWindowMaximizesMinimizesAndCloses)
{
    // The Linux program as built here; under Wine the program draws its own
    // frame, and under emulation it would only be slower.
    if (CurrentTarget().Name != "qt")
        GTEST_SKIP() << "the window managers' frames are the native Linux program's";
    // openbox is the window manager of every other scenario.
    Desktop = std::string(GetParam()) == "openbox" ? "" : GetParam();
    Start(96, 2560, 1600);
    EXPECT_EQ(App->ClientSize(), (Point{994, 195}));
    ExpectOffset(0, "as opened", true);
    App->MoveTo(500, 100);
    App->Settle();
    InClient_ = App->Cursor();

    const Point origin = App->ClientOrigin();
    const bool edge = DragFrame({origin.X + 994, origin.Y + 100}, {1, 0}, "the right edge");
    const bool corner =
        DragFrame({origin.X + 994, origin.Y + 195}, {1, 1}, "the bottom-right corner");
    Trace(std::string("resize zones: edge ") + (edge ? "yes" : "none") + ", corner " +
          (corner ? "yes" : "none"));
    // Nor did the drags move the strip.
    ExpectOffset(0, "after the frame drags", true);

    MaximizeAndRestore();
    ASSERT_FALSE(HasFatalFailure());
    const int offset = -35009;

    EXPECT_TRUE(App->MinimizeAndRestore()) << "the window manager did not minimize the window";
    EXPECT_EQ(App->ClientSize(), (Point{994, 195}));
    ExpectOffset(offset, "restored from minimized", true);

    Stroke(500, kGrabRow, 600);
    ExpectOffset(offset + 100, "after a drag");
    // The scroll bar, still at 0, has the keyboard focus: the strip trails
    // it to its first step.
    App->Key("Right");
    ExpectOffset(-10, "after the right arrow key", true);

    EXPECT_EQ(App->CloseByKeys(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop,
                         ::testing::Values("openbox", "mutter", "kwin", "xfwm4"),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

// ---------------------------------------------------------------- a screen too small

// A window larger than its screen: the window system may grant less than
// the scaled layout asks for (Windows does, to the screen's size). Wherever
// the viewport can be seen, it shows the strip, to its last column.
class SmallScreen : public RulerWindow {
protected:
    void ExpectVisibleStrip(int offset, const std::string& what)
    {
        const int width = ViewportWidth();
        const Image expected = Ref->Viewport(offset, width, kStripRows);
        // The columns of the viewport that lie on the screen.
        const int from = std::max(0, -App->ClientOrigin().X);
        const int to = std::min(width, Server->Options().Width - App->ClientOrigin().X);
        ASSERT_LT(from, to) << what << ": no column of the viewport on the screen";
        const auto shows = [&](const Image& shot) {
            return shot.Width >= to && shot.Height >= kStripRows &&
                   shot.Crop(from, 0, to - from, kStripRows) ==
                       expected.Crop(from, 0, to - from, kStripRows);
        };
        const Image shot = App->WaitFor(shows);
        if (shows(shot))
            return;
        std::ostringstream message;
        message << what << ": columns " << from << " to " << to - 1 << " of the " << width
                << "-pixel viewport are on the screen, and do not all show the strip at offset "
                << offset;
        if (shot.Width >= to && shot.Height >= kStripRows) {
            int last = from - 1;  // the last column that shows what it should
            for (int x = from; x < to; ++x) {
                bool same = true;
                for (int y = 0; y < kStripRows && same; ++y)
                    same = shot.At(x, y) == expected.At(x, y);
                if (!same)
                    break;
                last = x;
            }
            message << "; they do up to column " << last;
        }
        message << "\n  screenshot: " << Keep(shot, "actual")
                << "\n  expected viewport: " << Keep(expected, "expected");
        ADD_FAILURE() << message.str();
    }
};

TEST_F(SmallScreen, OpenedAtDoubleDpiOnANarrowerScreenTheStripFillsTheViewport)
{
    // 1988 pixels of client area asked for on a 1600-pixel screen.
    Start(192, 1600, 900);
    ExpectVisibleStrip(0, "as opened");
    Stroke(1000, kGrabRow, 700);
    ExpectVisibleStrip(-300, "after a drag");
}

TEST_F(SmallScreen, DpiChangeToASizeThatDoesNotFitTheStripFillsTheViewport)
{
    Start(96, 1600, 900, true);
    Stroke(600, kGrabRow, 300);
    ExpectOffset(-300, "before the change");
    for (const int dpi : {192, 240, 96}) {
        const std::string at = "at " + std::to_string(dpi) + " DPI";
        App->ChangeDpi(dpi);
        Layout.Dpi = dpi;
        ExpectVisibleStrip(-300, at);
    }
    // Back where it fits: the stored layout as it was.
    EXPECT_EQ(App->ClientSize(), (Point{994, 195}));
    EXPECT_EQ(ViewportWidth(), 991);
    EXPECT_EQ(DragToFarEnd(-300), 991 - kStripWidth);
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv)
{
    return e2e::RunScenarios(argc, argv);
}
