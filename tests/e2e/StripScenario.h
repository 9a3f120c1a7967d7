// What the scenarios do the same way whatever the window system: the strip
// compared with the reference, drags, the scroll bar's arrows, keys and
// thumb, and the program closed at the end. A fixture derives from
// StripScenario, starts the program on its window system and points Window
// at it; where the harness can read the pointer's cursor, it says so by
// overriding ShownCursor.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness/Layout.h"
#include "tests/e2e/harness/ProgramWindow.h"
#include "tests/e2e/harness/Reference.h"
#include "tests/e2e/harness/Screen.h"
#include "tests/e2e/harness/Wait.h"

namespace e2e {

struct DragStep {
    int Dx;      // pointer movement from the press, cumulative, device pixels
    int Offset;  // what the viewport then shows
};

// A press on the window, then the pointer moved along the row with the
// button held.
struct DragCase {
    const char* Name;
    unsigned Button;
    int Y;  // client row of the press, device pixels
    std::vector<DragStep> Steps;
    bool Drags;  // whether the press starts a drag (the cursor changes)
};

// Scroll bar arrow clicks, optionally after a drag of the strip.
struct ArrowCase {
    const char* Name;
    int DragFirst;  // a strip drag by this much before clicking (0: none)
    int RightClicks;
    int LeftClicks;
    int Offset;
};

// Keys sent from the start, with nothing clicked first.
struct KeysCase {
    const char* Name;
    std::vector<std::string> Keys;
    int Offset;
};

inline std::ostream& operator<<(std::ostream& out, const DragCase& c)
{
    return out << c.Name;
}

inline std::ostream& operator<<(std::ostream& out, const ArrowCase& c)
{
    return out << c.Name;
}

inline std::ostream& operator<<(std::ostream& out, const KeysCase& c)
{
    return out << c.Name;
}

inline const std::vector<DragCase>& DragCases()
{
    static const std::vector<DragCase> cases = {
        {"LeftBy100", 1, kGrabRow, {{-100, -100}}, true},
        {"LeftBy37ThenBackBy12", 1, kGrabRow, {{-37, -37}, {-25, -25}}, true},
        {"RightFromZeroStaysAtZero", 1, kGrabRow, {{100, 0}, {250, 0}}, true},
        // The far left bound: past the start and back, the strip waits for
        // the grabbed point; then on by an even and an odd number.
        {"PastTheStartAndBack",
         1,
         kGrabRow,
         {{120, 0}, {40, 0}, {-30, -30}, {-130, -130}, {-131, -131}},
         true},
        // Rows are device pixels too: 23 is above what a press may grab,
        // 24 is not.
        {"AtRow23NothingHappens", 1, 23, {{-100, 0}}, false},
        {"AtRow24Drags", 1, 24, {{-100, -100}}, true},
        {"RightButtonDoesNotDrag", 3, kGrabRow, {{-100, 0}}, false},
        {"MiddleButtonDoesNotDrag", 2, kGrabRow, {{-100, 0}}, false},
    };
    return cases;
}

inline const std::vector<ArrowCase>& ArrowCases()
{
    static const std::vector<ArrowCase> cases = {
        {"RightArrowOnce", 0, 1, 0, -10},
        {"RightArrowThrice", 0, 3, 0, -30},
        {"RightThenLeft", 0, 3, 1, -20},
        {"LeftArrowAtZeroStays", 0, 0, 2, 0},
        // The bar keeps its own position; a drag does not move it.
        {"RightArrowAfterADrag", -500, 1, 0, -10},
    };
    return cases;
}

inline const std::vector<KeysCase>& KeysCases()
{
    static const std::vector<KeysCase> cases = {
        {"Right", {"Right"}, -10},
        {"RightRightLeft", {"Right", "Right", "Left"}, -10},
        {"PageDownTwicePageUp", {"Next", "Next", "Prior"}, -50},
        {"End", {"End"}, -kStripWidth},
        {"EndHome", {"End", "Home"}, 0},
        {"EndLeft", {"End", "Left"}, 10 - kStripWidth},
    };
    return cases;
}

class StripScenario : public ::testing::Test {
protected:
    // Whatever a test did, the program must still close cleanly; one that
    // ended on its own (a crash, or a sanitizer's report) must have ended
    // with status 0 too.
    void ExpectCleanEnd()
    {
        if (Window == nullptr)
            return;
        if (Window->Program().Running()) {
            const auto status = Window->Close();
            EXPECT_EQ(status, std::optional<int>(0)) << "closing the window after the test";
        } else {
            EXPECT_EQ(Window->Program().Wait(0s), std::optional<int>(0))
                << "the program's exit status";
        }
        Window = nullptr;
    }

    // The viewport's current width: the stored one plus what the client
    // area has gained.
    int ViewportWidth() const
    {
        return Layout.ViewportWidth() + Window->ClientSize().X - Layout.ClientWidth();
    }

    // The scroll bar's rows of a screenshot, to hold against another size.
    Image BarOf(const Image& shot) const
    {
        return shot.Crop(0, Layout.BarTop(), Layout.ClientWidth(), Layout.BarHeight());
    }

    // Just maximized to a client `maximizedWidth` wide, with the strip at 0:
    // the viewport takes the whole gain in width and still shows the strip
    // at 0, the margin right of it moves out with it, and the scroll bar is
    // as `bar` showed it. Returns the viewport's width.
    int ExpectMaximizedAtZero(int maximizedWidth, const Image& bar)
    {
        const int wide = ViewportWidth();
        EXPECT_EQ(wide, Layout.ViewportWidth() + maximizedWidth - Layout.ClientWidth());
        ExpectOffset(0, "maximized", true);
        const Image shot = Window->Screenshot();
        const std::uint32_t face = shot.At(maximizedWidth - 1, 0);
        for (int x = wide; x < maximizedWidth; ++x)
            EXPECT_EQ(shot.At(x, 50), face) << "x " << x;
        EXPECT_NE(shot.At(wide - 1, 0), face);
        EXPECT_EQ(BarOf(shot), bar) << Keep(shot, "maximized");
        return wide;
    }

    bool Shows(const Image& shot, int offset, int width) const
    {
        return ShowsStrip(*Ref, shot, offset, width);
    }

    std::string Keep(const Image& image, const std::string& label) const
    {
        return KeepPicture(image, label);
    }

    // Waits for the viewport to show the strip at `offset` and reports, if
    // it does not, what it shows instead and where the pictures are.
    bool ExpectOffset(int offset, const std::string& what, bool settleFirst = false)
    {
        const int width = ViewportWidth();
        const Image shot =
            settleFirst ? Window->Settle()
                        : Window->WaitFor([&](const Image& s) { return Shows(s, offset, width); });
        if (Shows(shot, offset, width))
            return true;
        ADD_FAILURE() << what << ": " << ExplainStrip(*Ref, shot, offset, width);
        return false;
    }

    // The strip's ticks at kGrabRow: black exactly where a strip column is a
    // multiple of 10, one device pixel wide whatever the DPI.
    void ExpectTicks(const Image& shot, int offset, const std::string& what) const
    {
        for (int x = 0; x < ViewportWidth(); ++x) {
            const bool tick = (x - offset) % 10 == 0;
            ASSERT_EQ(shot.At(x, kGrabRow) == Rgb(0, 0, 0), tick)
                << "x " << x << " " << what << "; " << Keep(shot, "ticks");
        }
    }

    // Presses `button` at (x, y), moves to `toX` on the same row (outside the
    // window if need be) and releases.
    void Stroke(int x, int y, int toX, unsigned button = 1) const
    {
        Window->MoveTo(x, y);
        Window->Press(button);
        Window->GlideTo(toX, y, 6);
        Window->Release(button);
    }

    // The pointer's cursor as the screen shows it, where the harness can
    // read it; nothing where it cannot.
    virtual std::optional<CursorImage> ShownCursor() const { return std::nullopt; }

    // The cursor once `done` holds for it, or the last one read (bounded).
    CursorImage WaitForCursor(const std::function<bool(const CursorImage&)>& done) const
    {
        CursorImage cursor;
        WaitUntil(5s, 20ms, [&] {
            cursor = *ShownCursor();
            return done(cursor);
        });
        return cursor;
    }

    // A press at row c.Y and the pointer moved by each step in turn: the
    // strip moves as the pointer does, within its bounds, only while a drag
    // holds it; after the release nothing moves it. Where the cursor can be
    // read, it is the horizontal two-headed arrow exactly while a drag is on.
    void DragStrip(const DragCase& c)
    {
        const int pressX = 500 * Layout.Dpi / 96 + 1;  // an odd device pixel at twice 96 DPI
        // The pointer comes in from outside the window: its first motion
        // there is an enter, which the program must take as a position.
        Window->MoveTo(-20, c.Y);
        Window->MoveTo(pressX, c.Y);
        std::optional<CursorImage> normal;
        if (ShownCursor()) {
            Window->Settle();
            normal = ShownCursor();
        }
        Window->Press(c.Button);
        std::optional<CursorImage> pressed;
        if (normal) {
            Window->Settle();
            // A cursor that should change is waited for; one that should
            // not is read once everything sent has been handled.
            pressed = c.Drags
                          ? WaitForCursor([&](const CursorImage& now) { return now != *normal; })
                          : *ShownCursor();
            ExpectPressCursor(c, *normal, *pressed);
        }

        for (const DragStep& step : c.Steps) {
            Window->GlideTo(pressX + step.Dx, c.Y, 5);
            // A step that must not move the strip is checked once all input
            // has been handled; one that must is waited for.
            ExpectOffset(step.Offset, "after moving " + std::to_string(step.Dx), step.Offset == 0);
            if (pressed && c.Drags) {
                EXPECT_EQ(*ShownCursor(), *pressed) << "the cursor changed during the drag";
            }
        }
        Window->Release(c.Button);
        const int last = c.Steps.back().Offset;
        ExpectOffset(last, "after the release", true);
        if (normal) {
            const CursorImage released =
                WaitForCursor([&](const CursorImage& now) { return now == *normal; });
            EXPECT_EQ(released, *normal) << "the cursor is not back to normal:\n"
                                         << released.Describe();
        }

        // Once released, moving the pointer moves nothing.
        Window->GlideTo(pressX - 300, c.Y, 4);
        ExpectOffset(last, "moving after the release", true);
    }

    static void ExpectPressCursor(const DragCase& c, const CursorImage& normal,
                                  const CursorImage& pressed)
    {
        if (!c.Drags) {
            EXPECT_EQ(pressed, normal) << "the cursor changed on a press that starts no drag:\n"
                                       << pressed.Describe();
            return;
        }
        EXPECT_NE(pressed, normal) << "the cursor did not change on the press:\n"
                                   << pressed.Describe();
        // The horizontal two-headed arrow is wider than it is tall.
        EXPECT_GT(pressed.InkWidth(), pressed.InkHeight() + 3) << pressed.Describe();
        if (!pressed.Name.empty()) {
            EXPECT_TRUE(pressed.Name.find("h_double_arrow") != std::string::npos ||
                        pressed.Name == "size_hor" || pressed.Name == "ew-resize" ||
                        pressed.Name == "sb_h_double_arrow")
                << pressed.Name;
        }
    }

    // Drags the strip leftwards in screen-wide strokes until it meets its
    // bound, checking the offset after every stroke. Returns the offset.
    int DragToFarEnd(int offset)
    {
        const int width = ViewportWidth();
        const int bound = width - kStripWidth;
        const int grabX = width - 5;
        const int screenLeft = -Window->ClientOrigin().X;  // client x of the screen's left edge
        for (int stroke = 0; stroke < 100; ++stroke) {
            const bool atBound = offset == bound;
            Stroke(grabX, kGrabRow, screenLeft);
            offset = std::max(bound, offset + screenLeft - grabX);
            if (!ExpectOffset(offset, "stroke " + std::to_string(stroke + 1) + " to the far end"))
                return offset;
            if (atBound)
                return offset;  // one more stroke at the bound left it there
        }
        ADD_FAILURE() << "the strip never reached its bound";
        return offset;
    }

    // The scroll bar where the layout puts it, its thumb at the start:
    // right after the left arrow button.
    void ExpectBarAtZero(const Image& shot) const
    {
        const ThumbScan bar = ScanBar(shot, Layout);
        ASSERT_GT(bar.ArrowWidth, 0) << "no arrow buttons found; bar: " << Keep(shot, "bar");
        const int thumbLeft = Layout.BarLeft() + bar.ArrowWidth;
        for (int x = thumbLeft; x <= bar.ThumbRight; ++x)
            ASSERT_FALSE(bar.IsGroove(x))
                << "groove at x " << x << " before the thumb ends; bar: " << Keep(shot, "bar");
        EXPECT_TRUE(bar.IsGroove(bar.ThumbRight + 1));
        EXPECT_LT(bar.ThumbRight - thumbLeft, Layout.BarWidth() / 4)
            << "a thumb that long is no thumb";
    }

    // After a DPI change the window has the client area `size` (`expected`
    // for Layout's new DPI); the strip painted at start-up, unscaled, stands
    // where it was, its ticks 10 device pixels apart, and the scroll bar is
    // where the scaled layout puts it.
    void ExpectRescaled(Point size, Point expected, int offset, const std::string& at)
    {
        ASSERT_EQ(size, expected) << "client area " << at << "; "
                                  << Keep(Window->Screenshot(), "client");
        ASSERT_EQ(ViewportWidth(), Layout.ViewportWidth());
        ExpectOffset(offset, "the strip " + at, true);
        const Image shot = Window->Screenshot();
        ExpectTicks(shot, offset, at);
        ASSERT_FALSE(HasFatalFailure());
        const ThumbScan bar = ScanBar(shot, Layout);
        EXPECT_GT(bar.ArrowWidth, 0)
            << "no scroll bar where the scaled layout puts it " << at << "; " << Keep(shot, "bar");
    }

    int BarRow() const { return Layout.BarTop() + Layout.BarHeight() / 2; }
    int RightArrowX() const
    {
        return Layout.BarLeft() + Layout.BarWidth() - Layout.BarHeight() / 2;
    }
    int LeftArrowX() const { return Layout.BarLeft() + Layout.BarHeight() / 2; }

    // Each arrow click moves the strip by the line step.
    void ClickArrows(const ArrowCase& c)
    {
        if (c.DragFirst != 0) {
            Stroke(600, kGrabRow, 600 + c.DragFirst);
            ExpectOffset(c.DragFirst, "after the drag");
        }
        for (int i = 0; i < c.RightClicks + c.LeftClicks; ++i) {
            Window->MoveTo(i < c.RightClicks ? RightArrowX() : LeftArrowX(), BarRow());
            Window->Press();
            Window->Release();
            Window->Settle();
        }
        ExpectOffset(c.Offset, "after the clicks", c.Offset == 0);
    }

    void PressKeys(const KeysCase& c)
    {
        for (const std::string& key : c.Keys) {
            Window->Key(key);
            Window->Settle();
        }
        ExpectOffset(c.Offset, "after the keys", c.Offset == 0);
    }

    // Drags the thumb `travel` pixels along the bar: the strip follows while
    // it moves and stands, after the release, at minus the bar's position,
    // from which the next line step goes on.
    void DragThumb(int travel)
    {
        const Image before = Window->Settle();
        const ThumbScan start = ScanBar(before, Layout);
        ASSERT_GT(start.ArrowWidth, 0) << Keep(before, "bar");
        const int thumbLeft = Layout.BarLeft() + start.ArrowWidth;
        const int thumbLength = start.ThumbRight - thumbLeft + 1;
        // Thumb travel in pixels to scroll positions.
        const int span = Layout.BarWidth() - 2 * start.ArrowWidth - thumbLength;
        const double perPixel = double(kStripWidth) / span;

        const int grabX = (thumbLeft + start.ThumbRight) / 2;
        Window->MoveTo(grabX, BarRow());
        Window->Press();
        Window->GlideTo(grabX + travel, BarRow(), 10);
        const Image during = Window->Settle();
        const ThumbScan moved = ScanBar(during, Layout);
        EXPECT_EQ(moved.ThumbRight - start.ThumbRight, travel) << Keep(during, "thumb-during");
        const auto duringOffset = Ref->FindOffset(during.Crop(0, 0, ViewportWidth(), kStripRows));
        ASSERT_TRUE(duringOffset.has_value()) << Keep(during, "strip-during");
        EXPECT_LT(*duringOffset, 0) << "the strip did not move while the thumb was dragged";
        EXPECT_GE(*duringOffset, -(travel + 1) * perPixel);
        Window->Release();

        const Image after = Window->Settle();
        const auto offset = Ref->FindOffset(after.Crop(0, 0, ViewportWidth(), kStripRows));
        ASSERT_TRUE(offset.has_value()) << Keep(after, "strip-after");
        EXPECT_LE(std::abs(-*offset - travel * perPixel), perPixel)
            << "offset " << *offset << " for " << travel << " pixels of thumb travel at "
            << perPixel << " positions per pixel";
        EXPECT_EQ(ScanBar(after, Layout).ThumbRight, moved.ThumbRight)
            << "the thumb moved on release";

        // One line step further puts the strip exactly ten pixels on.
        Window->MoveTo(RightArrowX(), BarRow());
        Window->Press();
        Window->Release();
        ExpectOffset(*offset - 10, "one right-arrow click after the thumb drag");
    }

    Geometry Layout;
    const Reference* Ref = nullptr;
    ProgramWindow* Window = nullptr;
};

}  // namespace e2e
