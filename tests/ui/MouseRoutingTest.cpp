// Mouse input from the backend, in form client coordinates, reaching the
// windowless controls in their own coordinates, with capture.
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"

namespace {

using probe::MouseEvent;

class MouseRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset also selects the Probe layout again, so it has to run before CreateForm makes the
        // form from the selected one.
        probe::Reset();
        // Takes the messages and discards them, so that none left from before counts towards this
        // test.
        testplatform::TakeErrorBoxMessages();
        Application->CreateForm(Form);
        Screen->SetCursor(crDefault);
    }
    void TearDown() override
    {
        // The hooks go first, so that nothing delivered while capture is cancelled can call one
        // that refers to locals of the finished test.
        probe::Reset();
        testplatform::SetErrorBoxObserver(nullptr);
        Form->CancelMouseCapture();
        Screen->SetCursor(crDefault);
    }

    TProbeForm* Form = nullptr;
};

// A point in the form and where it should arrive. Local is Client less the control's top left
// corner in the form: (100, 70) over Picture at (15, 26) gives (85, 44).
struct HitCase {
    const char* Name;
    TPoint Client;
    const char* Target;  // "" when no handler is reached
    TPoint Local;
};

void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The fixture derives from plain Test, so the parameter comes in through WithParamInterface rather
// than TestWithParam.
class MouseHit : public MouseRouting, public ::testing::WithParamInterface<HitCase> {};

// Sends a move, a press and a release at one point and compares the whole record, so a missing,
// extra or reordered event fails as surely as a wrong coordinate.
TEST_P(MouseHit, PressMoveAndReleaseReachTheInnermostControlInItsCoordinates)
{
    const HitCase& c = GetParam();
    Form->HandleMouseMove(0, c.Client.X, c.Client.Y);
    Form->HandleMouseDown(mbLeft, ssLeft, c.Client.X, c.Client.Y);
    Form->HandleMouseUp(mbLeft, 0, c.Client.X, c.Client.Y);
    std::vector<MouseEvent> expected;
    // With no target the expected list stays empty, which means that no handler at all may have
    // run. The move carries mbLeft because the form's move handler records that fixed value.
    if (*c.Target != '\0')
        expected = {
            {MouseEvent::Move, c.Target, mbLeft, 0, c.Local.X, c.Local.Y},
            {MouseEvent::Down, c.Target, mbLeft, ssLeft, c.Local.X, c.Local.Y},
            {MouseEvent::Up, c.Target, mbLeft, 0, c.Local.X, c.Local.Y},
        };
    EXPECT_EQ(probe::MouseEvents, expected);
    EXPECT_EQ(Form->MouseCaptureControl(), nullptr);
}

// The cases sit on both sides of each edge, since Right and Bottom are exclusive. Picture's last
// column is 214, and x = 215 already belongs to Box, at 215 - 10 = 205 in its coordinates.
INSTANTIATE_TEST_SUITE_P(
    Probe, MouseHit,
    ::testing::Values(
        HitCase{"PictureTopLeft", {probe::kPicture.Left, probe::kPicture.Top}, "Picture", {0, 0}},
        HitCase{"PictureInside", {100, 70}, "Picture", {100 - 15, 70 - 26}},
        HitCase{"PictureBottomRight",
                {probe::kPicture.Right - 1, probe::kPicture.Bottom - 1},
                "Picture",
                {probe::kPicture.Width() - 1, probe::kPicture.Height() - 1}},
        HitCase{"BoxJustRightOfPicture", {probe::kPicture.Right, 70}, "Box", {215 - 10, 70 - 20}},
        HitCase{"BoxJustAbovePicture", {100, probe::kPicture.Top - 1}, "Box", {90, 5}},
        HitCase{"BoxTopLeft", {probe::kBox.Left, probe::kBox.Top}, "Box", {0, 0}},
        HitCase{"FormOutsideBox", {probe::kBox.Left - 1, 100}, "", {}},
        HitCase{"FormBelowBox", {100, probe::kBox.Bottom}, "", {}}),
    [](const ::testing::TestParamInfo<HitCase>& paramInfo) { return paramInfo.param.Name; });

TEST_F(MouseRouting, APressCapturesTheMouseUntilItsButtonGoesUpEvenOutsideTheWindow)
{
    Form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
    EXPECT_EQ(Form->MouseCaptureControl(), Form->Picture);
    // Over Box, over the form, and far outside the window: all still the
    // picture's, in its own coordinates.
    Form->HandleMouseMove(ssLeft, 12, 22);
    // Captured coordinates are only shifted, not clamped to the control or the window: this point
    // arrives as (-5015, 89974).
    Form->HandleMouseMove(ssLeft, -5000, 90000);
    Form->HandleMouseUp(mbLeft, 0, 70000, -3);
    // Once released, the mouse goes where it points again.
    Form->HandleMouseMove(0, 12, 22);
    const std::vector<MouseEvent> expected{
        {MouseEvent::Down, "Picture", mbLeft, ssLeft, 85, 44},
        {MouseEvent::Move, "Picture", mbLeft, ssLeft, 12 - 15, 22 - 26},
        {MouseEvent::Move, "Picture", mbLeft, ssLeft, -5000 - 15, 90000 - 26},
        {MouseEvent::Up, "Picture", mbLeft, 0, 70000 - 15, -3 - 26},
        {MouseEvent::Move, "Box", mbLeft, 0, 2, 2},
    };
    EXPECT_EQ(probe::MouseEvents, expected);
    EXPECT_EQ(Form->MouseCaptureControl(), nullptr);
}

TEST_F(MouseRouting, CaptureLastsUntilTheLastHeldButtonGoesUp)
{
    Form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
    // This press is over Box but still goes to Picture, because the left button's capture is in
    // force.
    Form->HandleMouseDown(mbRight, ssLeft | ssRight, 12, 22);  // over Box
    // The shift state still holds ssRight, so this release does not end the capture. The next one
    // arrives with no button left and does.
    Form->HandleMouseUp(mbLeft, ssRight, 12, 22);
    EXPECT_EQ(Form->MouseCaptureControl(), Form->Picture);
    Form->HandleMouseUp(mbRight, 0, 12, 22);
    EXPECT_EQ(Form->MouseCaptureControl(), nullptr);
    for (const MouseEvent& e : probe::MouseEvents)
        EXPECT_EQ(e.Target, "Picture") << ::testing::PrintToString(e);
    // Two presses and two releases. Without the count, the loop above would pass on an empty
    // record.
    EXPECT_EQ(probe::MouseEvents.size(), 4u);
}

// Coordinates far past 16 bits, as on a 36000-pixel strip scrolled far to
// the right.
TEST_F(MouseRouting, ControlCoordinatesAre32Bit)
{
    // Picture now runs from -39000 to 1000 inside Box, so the points below still fall on it, far
    // along its width.
    Form->Picture->SetWidth(40000);
    Form->Picture->SetLeft(-39000);
    Form->HandleMouseDown(mbLeft, ssLeft, 200, 70);
    Form->HandleMouseMove(ssLeft, 100, 70);
    Form->HandleMouseUp(mbLeft, 0, 100, 70);
    // The press is at 190 in Box, and 39000 further along in Picture, so 39190. The move 100
    // pixels to the left must then give 39090.
    const int grabbed = 200 - probe::kBox.Left + 39000;
    ASSERT_EQ(probe::MouseEvents.size(), 3u);
    EXPECT_EQ(probe::MouseEvents[0],
              (MouseEvent{MouseEvent::Down, "Picture", mbLeft, ssLeft, grabbed, 44}));
    EXPECT_EQ(probe::MouseEvents[1].X, grabbed - 100);
    // Guards the test itself: the value must be beyond the signed 16-bit range, or a truncated
    // coordinate could go unnoticed.
    EXPECT_GT(grabbed, 32767);
}

TEST_F(MouseRouting, CaptureLostEndsItAsAReleaseOfEveryHeldButton)
{
    Form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
    Form->HandleMouseMove(ssLeft, 60, 70);
    // No button has gone up at this point, so the release that Picture records third comes from
    // the loss of capture alone.
    Form->HandleCaptureLost();
    EXPECT_EQ(Form->MouseCaptureControl(), nullptr);
    // Then plain moves go where they point, with no release to come.
    Form->HandleMouseMove(0, 12, 22);
    // A late release is routed like any other event without capture, to Box under the pointer, and
    // Picture does not get a second one.
    Form->HandleMouseUp(mbLeft, 0, 12, 22);
    ASSERT_EQ(probe::MouseEvents.size(), 5u);
    EXPECT_EQ(probe::MouseEvents[2].What, MouseEvent::Up);
    EXPECT_EQ(probe::MouseEvents[2].Target, "Picture");
    EXPECT_EQ(probe::MouseEvents[2].Button, mbLeft);
    EXPECT_EQ(probe::MouseEvents[3], (MouseEvent{MouseEvent::Move, "Box", mbLeft, 0, 2, 2}));
    EXPECT_EQ(probe::MouseEvents[4].Target, "Box");
}

// The release never came (another program took the pointer), but the next
// move shows the button is up: the release is delivered first.
TEST_F(MouseRouting, AMoveWithoutAHeldButtonReleasesItFirst)
{
    Form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
    // The shift state of 0 is what shows that the button is up. Picture gets its release at this
    // move's position, (12 - 15, 22 - 26) = (-3, -4), and only then does Box get the move.
    Form->HandleMouseMove(0, 12, 22);
    const std::vector<MouseEvent> expected{
        {MouseEvent::Down, "Picture", mbLeft, ssLeft, 85, 44},
        {MouseEvent::Up, "Picture", mbLeft, 0, 12 - 15, 22 - 26},
        {MouseEvent::Move, "Box", mbLeft, 0, 2, 2},
    };
    EXPECT_EQ(probe::MouseEvents, expected);
    EXPECT_EQ(Form->MouseCaptureControl(), nullptr);
}

// ---- The screen cursor

struct CursorCase {
    const char* Name;
    TCursor ScreenCursor;
    TPoint Client;
    TCursor Expected;
};

void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ScreenCursor : public MouseRouting, public ::testing::WithParamInterface<CursorCase> {};

// Picture and Box are given different cursors, so the default cases show that the control's own is
// used, and the crSizeWE cases that the screen's replaces it.
TEST_P(ScreenCursor, AnythingButDefaultOverridesEveryControlsCursor)
{
    Form->Picture->SetCursor(crArrow);
    Form->Box->SetCursor(crDefault);
    Screen->SetCursor(GetParam().ScreenCursor);
    EXPECT_EQ(Form->CursorAt(GetParam().Client.X, GetParam().Client.Y), GetParam().Expected);
}

// (12, 22) is inside Box but left of and above Picture, and (1, 1) is outside every control, so
// the override is checked over the bare form too.
INSTANTIATE_TEST_SUITE_P(
    Probe, ScreenCursor,
    ::testing::Values(CursorCase{"DefaultOverPicture", crDefault, {100, 70}, crArrow},
                      CursorCase{"DefaultOverBox", crDefault, {12, 22}, crDefault},
                      CursorCase{"SizeWEOverPicture", crSizeWE, {100, 70}, crSizeWE},
                      CursorCase{"SizeWEOverBox", crSizeWE, {12, 22}, crSizeWE},
                      CursorCase{"SizeWEOverTheForm", crSizeWE, {1, 1}, crSizeWE}),
    [](const ::testing::TestParamInfo<CursorCase>& paramInfo) { return paramInfo.param.Name; });

TEST_F(MouseRouting, SettingTheScreenCursorBackToDefaultRestoresTheControlsOwn)
{
    Form->Picture->SetCursor(crArrow);
    Screen->SetCursor(crSizeWE);
    // Confirms that the override was in force, since otherwise the restored arrow below would
    // prove nothing.
    ASSERT_EQ(Form->CursorAt(100, 70), crSizeWE);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Form->CursorAt(100, 70), crArrow);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
