// Panning end to end: mouse input in client coordinates and scroll codes,
// through the layer's routing into the real handlers, read back from
// Panel1.Left, Captura and the screen cursor.
#include <string>
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

// One step of a gesture, or a check of where it has got to.
struct Step {
    enum Kind { Down, Move, Up, Lost, Resize, Scroll, Left, Dragging, Grab, Position } What;
    int A = 0;  // x, width, scroll code, expected value
    int B = 0;  // y, height, track position
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
};

TShiftState Bit(TMouseButton b)
{
    return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

Step Press(int x, int y, TMouseButton b = mbLeft)
{
    return {Step::Down, x, y, b, Bit(b)};
}
Step PressAlso(int x, int y, TMouseButton b, TShiftState held)
{
    return {Step::Down, x, y, b, held | Bit(b)};
}
Step MoveTo(int x, int y, TShiftState held = ssLeft)
{
    return {Step::Move, x, y, mbLeft, held};
}
Step Release(int x, int y, TMouseButton b = mbLeft, TShiftState stillHeld = 0)
{
    return {Step::Up, x, y, b, stillHeld};
}
Step CaptureLost()
{
    return {Step::Lost};
}
Step ResizeClient(int w, int h)
{
    return {Step::Resize, w, h};
}
Step ScrollBar(TScrollCode code, int track = 0)
{
    return {Step::Scroll, code, track};
}
// Checks: Panel1.Left; a drag in progress (Captura, and the screen cursor
// that goes with it); the grab point's x; the scroll bar's position.
Step ExpectLeft(int left)
{
    return {Step::Left, left};
}
Step ExpectDragging(bool on)
{
    return {Step::Dragging, on ? 1 : 0};
}
Step ExpectGrabX(int x)
{
    return {Step::Grab, x};
}
Step ExpectPosition(int p)
{
    return {Step::Position, p};
}

struct Gesture {
    const char* Name;
    std::vector<Step> Steps;
};

void PrintTo(const Gesture& g, std::ostream* os)
{
    *os << g.Name;
}

void Play(const std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.What) {
        case Step::Down: Form1->HandleMouseDown(s.Button, s.Shift, s.A, s.B); break;
        case Step::Move: Form1->HandleMouseMove(s.Shift, s.A, s.B); break;
        case Step::Up: Form1->HandleMouseUp(s.Button, s.Shift, s.A, s.B); break;
        case Step::Lost: Form1->HandleCaptureLost(); break;
        case Step::Resize: Form1->HandleClientResized(s.A, s.B); break;
        case Step::Scroll: Form1->ScrollBar1->Scroll(static_cast<TScrollCode>(s.A), s.B); break;
        case Step::Left: EXPECT_EQ(Form1->Panel1->Left(), s.A); break;
        case Step::Dragging:
            EXPECT_EQ(Captura, s.A != 0);
            EXPECT_EQ(Screen->Cursor(), s.A != 0 ? crSizeWE : crDefault);
            break;
        case Step::Grab: EXPECT_EQ(PuntoCaptura.X, s.A); break;
        case Step::Position: EXPECT_EQ(Form1->ScrollBar1->Position(), s.A); break;
        }
    }
}

class Pan : public MainWindow, public ::testing::WithParamInterface<Gesture> {};

TEST_P(Pan, Gesture)
{
    Play(GetParam().Steps);
}

// The thumb dragged from 0 to 1000 in steps of 100: the strip stays with
// the thumb on every step and ends at -1000.
std::vector<Step> ThumbDrag()
{
    std::vector<Step> steps;
    for (int p = 100; p <= 1000; p += 100) {
        steps.push_back(ScrollBar(scTrack, p));
        steps.push_back(ExpectLeft(-p));
        steps.push_back(ExpectPosition(p));
    }
    for (const Step& s : {ScrollBar(scPosition, 1000), ExpectLeft(-1000), ScrollBar(scEndScroll),
                          ExpectLeft(-1000), ExpectPosition(1000)})
        steps.push_back(s);
    return steps;
}

// Client coordinates: the strip's top row is client row 0, and with the
// offset at 0 strip x is client x.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Pan,
    ::testing::Values(
        Gesture{"PressAtRow23StartsNothing",
                {Press(500, 23), ExpectDragging(false), MoveTo(400, 23), ExpectLeft(0),
                 Release(400, 23)}},
        Gesture{"PressAtRow24StartsADrag",
                {Press(500, 24), ExpectDragging(true), ExpectGrabX(500), MoveTo(400, 24),
                 ExpectLeft(-100), Release(400, 24), ExpectDragging(false)}},
        Gesture{"RightPressNeverStartsADrag",
                {Press(500, 100, mbRight), ExpectDragging(false), MoveTo(400, 100, ssRight),
                 ExpectLeft(0), Release(400, 100, mbRight)}},
        Gesture{"MiddlePressNeverStartsADrag",
                {Press(500, 100, mbMiddle), ExpectDragging(false), MoveTo(400, 100, ssMiddle),
                 ExpectLeft(0), Release(400, 100, mbMiddle)}},
        Gesture{"RightReleaseDoesNotEndADrag",
                {Press(500, 100), PressAlso(500, 100, mbRight, ssLeft),
                 Release(500, 100, mbRight, ssLeft), ExpectDragging(true), MoveTo(400, 100),
                 ExpectLeft(-100)}},
        Gesture{
            "DragRightFromZeroStaysAtZero",
            {Press(500, 100), MoveTo(600, 100), ExpectLeft(0), MoveTo(990, 100), ExpectLeft(0)}},
        Gesture{"Drag100LeftThenRelease",
                {Press(500, 100), MoveTo(450, 100), ExpectLeft(-50), MoveTo(400, 100),
                 ExpectLeft(-100), Release(400, 100), ExpectDragging(false), MoveTo(300, 100, 0),
                 ExpectLeft(-100)}},
        Gesture{"ReleaseOutsideTheWindowEndsTheDrag",
                {Press(500, 100), MoveTo(-2000, 500), ExpectLeft(-2500), Release(-2000, 500),
                 ExpectDragging(false), MoveTo(100, 100, 0), ExpectLeft(-2500)}},
        Gesture{"LowerBoundWithTheStoredViewport",
                {Press(900, 100), MoveTo(-40000, 100), ExpectLeft(991 - 36000)}},
        // The bound holds the strip; it follows again only once the pointer
        // is back over the grabbed point, strip x 900, at client -34109.
        Gesture{"PastTheLowerBoundAndBack",
                {Press(900, 100), MoveTo(-40000, 100), ExpectLeft(-35009), MoveTo(-34200, 100),
                 ExpectLeft(-35009), MoveTo(-34109, 100), ExpectLeft(-35009), MoveTo(-34000, 100),
                 ExpectLeft(-34900), MoveTo(-33000, 100), ExpectLeft(-33900)}},
        Gesture{"WiderViewportMovesTheBoundAndRestoringMovesItBack",
                {ResizeClient(994 + 500, 195), Press(900, 100), MoveTo(-40000, 100),
                 ExpectLeft(1491 - 36000), Release(-40000, 100), ResizeClient(994, 195),
                 Press(500, 100), MoveTo(400, 100), ExpectLeft(1491 - 36000 - 100),
                 MoveTo(-40000, 100), ExpectLeft(991 - 36000)}},
        Gesture{"CaptureLostEndsTheDragAsALeftReleaseWould",
                {Press(500, 100), MoveTo(450, 100), ExpectLeft(-50), CaptureLost(),
                 ExpectDragging(false), MoveTo(300, 100, 0), ExpectLeft(-50),
                 MoveTo(200, 100, ssLeft), ExpectLeft(-50)}},
        Gesture{"AMoveWithoutTheLeftButtonEndsTheDrag",
                {Press(500, 100), MoveTo(450, 100), ExpectLeft(-50), MoveTo(400, 100, 0),
                 ExpectDragging(false), ExpectLeft(-50), MoveTo(300, 100, ssLeft),
                 ExpectLeft(-50)}},
        Gesture{"ScrollAfterADragSetsTheOffsetFromTheBar",
                {Press(600, 100), MoveTo(100, 100), Release(100, 100), ExpectLeft(-500),
                 ScrollBar(scLineDown), ExpectLeft(-10), ScrollBar(scEndScroll), ExpectLeft(-10),
                 ExpectPosition(10)}},
        Gesture{"ThumbDragFrom0To1000", ThumbDrag()},
        // The strip's right end is at client x 500; the first move brings
        // the offset up to the drag's bound.
        Gesture{"ScrollPastTheDragBoundThenDrag",
                {ScrollBar(scTrack, 35500), ScrollBar(scEndScroll), ExpectLeft(-35500),
                 Press(200, 100), ExpectDragging(true), MoveTo(201, 100), ExpectLeft(-35009)}},
        Gesture{"ScrollToTheEndLeavesNoStripToGrab",
                {ScrollBar(scBottom), ScrollBar(scEndScroll), ExpectLeft(-36000),
                 ExpectPosition(36000), Press(500, 100), ExpectDragging(false)}},
        // Strip x above 32767 after scrolling far right.
        Gesture{"DragStartedFarRight",
                {ScrollBar(scTrack, 34000), ScrollBar(scEndScroll), ExpectLeft(-34000),
                 Press(600, 100), ExpectGrabX(34600), MoveTo(500, 100), ExpectLeft(-34100),
                 MoveTo(300, 100), ExpectLeft(-34300), MoveTo(-2000, 100), ExpectLeft(-35009)}}),
    [](const ::testing::TestParamInfo<Gesture>& paramInfo) { return paramInfo.param.Name; });

TEST_F(MainWindow, ResizingTheClientAreaWidensTheViewportAndTheStripByTheGain)
{
    const TRect bar = Form1->ScrollBar1->BoundsRect();
    Form1->HandleClientResized(994 + 500, 195 + 40);
    EXPECT_EQ(Form1->PanelBase->Width(), 991 + 500);
    EXPECT_EQ(Form1->Panel1->Width(), 36000 + 500);
    EXPECT_EQ(Form1->Image1->Width(), 36000 + 500);
    EXPECT_EQ(Form1->PanelBase->Height(), 172);
    EXPECT_EQ(Form1->ScrollBar1->BoundsRect(), bar);
    EXPECT_EQ(Form1->Image1->Bitmap()->Width(), 36000);
    Form1->HandleClientResized(994, 195);
    EXPECT_EQ(Form1->PanelBase->Width(), 991);
    EXPECT_EQ(Form1->Panel1->Width(), 36000);
    EXPECT_EQ(Form1->Image1->Width(), 36000);
    EXPECT_EQ(Form1->ScrollBar1->BoundsRect(), bar);
}

}  // namespace
