// The program's pan handlers played through: presses, moves, releases and
// scroll notifications against one strip, each handler called as the
// layer calls it, with each offset the handlers left fed into the next
// event. (tests/ruler/PanTest.cpp tests the rules they decide by; AppPanTest
// reaches the same handlers through the form's mouse routing.)
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

// Pointer positions are given in viewport coordinates, where the user sees
// them. The image receives them in its own coordinates, which shift with the
// offset: that is what keeps the grabbed point under the pointer.
struct Event {
    enum class Kind { Press, Move, Release, Scroll } What;
    TMouseButton Button = mbLeft;
    int PointerX = 0;  // viewport coordinates; for Scroll, the new position
    int Y = 50;
    // The state after the event: Panel1.Left and Captura.
    int Offset = 0;
    bool Dragging = false;
};

Event Press(TMouseButton b, int px, int y, int offset, bool dragging)
{
    return {Event::Kind::Press, b, px, y, offset, dragging};
}
Event Move(int px, int offset, bool dragging = true)
{
    return {Event::Kind::Move, mbLeft, px, 50, offset, dragging};
}
Event Release(TMouseButton b, int offset, bool dragging)
{
    return {Event::Kind::Release, b, 0, 50, offset, dragging};
}
Event Scroll(int pos, int offset, bool dragging = false)
{
    return {Event::Kind::Scroll, mbLeft, pos, 0, offset, dragging};
}

struct Scenario {
    const char* Name;
    int Viewport;  // PanelBase's width
    std::vector<Event> Events;

    friend void PrintTo(const Scenario& s, std::ostream* os)
    {
        *os << s.Name << " (viewport " << s.Viewport << ")";
    }
};

TShiftState Held(TMouseButton b)
{
    return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

// One event, to the handler the layout binds it to.
void Deliver(const Event& e)
{
    const int imageX = e.PointerX - Form1->Panel1->Left();
    switch (e.What) {
    case Event::Kind::Press: Form1->Image1MouseDown(Form1->Image1, e.Button, Held(e.Button), imageX, e.Y); break;
    case Event::Kind::Move: Form1->Image1MouseMove(Form1->Image1, Captura ? ssLeft : 0, imageX, e.Y); break;
    case Event::Kind::Release: Form1->Image1MouseUp(Form1->Image1, e.Button, 0, imageX, e.Y); break;
    case Event::Kind::Scroll: {
        int position = e.PointerX;
        Form1->ScrollBar1Scroll(Form1->ScrollBar1, scTrack, position);
        break;
    }
    }
}

const char* KindName(Event::Kind k)
{
    switch (k) {
    case Event::Kind::Press: return "press";
    case Event::Kind::Move: return "move";
    case Event::Kind::Release: return "release";
    case Event::Kind::Scroll: return "scroll";
    }
    return "?";
}

class Handlers : public MainWindow, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Handlers, OffsetAndDragStateAfterEachEvent)
{
    const Scenario& s = GetParam();
    Form1->PanelBase->SetWidth(s.Viewport);
    ASSERT_EQ(Form1->PanelBase->Width(), s.Viewport);
    for (std::size_t i = 0; i < s.Events.size(); ++i) {
        const Event& e = s.Events[i];
        Deliver(e);
        SCOPED_TRACE("event " + std::to_string(i) + ": " + KindName(e.What) + " button " +
                     std::to_string(e.Button) + " at x " + std::to_string(e.PointerX) + ", y " +
                     std::to_string(e.Y));
        EXPECT_EQ(Form1->Panel1->Left(), e.Offset);
        EXPECT_EQ(Captura, e.Dragging);
    }
}

const std::vector<Scenario> kScenarios{
    {"PressAtRow23IsInTheLabelBand", 991,
     {Press(mbLeft, 500, 23, 0, false), Move(400, 0, false), Press(mbLeft, 500, 0, 0, false),
      Move(300, 0, false)}},
    {"LeftPressAtRow24Grabs", 991,
     {Press(mbLeft, 500, 24, 0, true), Move(400, -100), Move(350, -150)}},
    {"RightAndMiddlePressesNeverGrab", 991,
     {Press(mbRight, 500, 24, 0, false), Move(400, 0, false), Press(mbMiddle, 500, 100, 0, false),
      Move(400, 0, false), Press(mbRight, 500, 23, 0, false), Move(400, 0, false)}},
    {"OnlyTheLeftReleaseEndsADrag", 991,
     {Press(mbLeft, 500, 100, 0, true), Release(mbRight, 0, true), Move(450, -50),
      Release(mbMiddle, -50, true), Move(420, -80), Release(mbLeft, -80, false),
      Move(100, -80, false), Release(mbLeft, -80, false)}},
    {"TheGrabbedPointFollowsThePointer", 991,
     {Press(mbLeft, 700, 30, 0, true), Move(600, -100), Move(650, -50), Move(-300, -1000),
      Move(-299, -999), Move(-29000, -29700), Move(700, 0)}},
    {"UpperBoundHoldsUntilThePointerIsBackOverTheGrab", 991,
     {Press(mbLeft, 500, 30, 0, true), Move(400, -100), Move(500, 0) /* exactly at 0 */,
      Move(501, 0) /* one past */, Move(900, 0), Move(501, 0), Move(500, 0), Move(499, -1),
      Move(450, -50)}},
    {"DraggingRightFromTheStartStaysAtZero", 991,
     {Press(mbLeft, 100, 30, 0, true), Move(101, 0), Move(990, 0), Move(5000, 0)}},
    {"LowerBoundWith991IsMinus35009", 991,
     {Press(mbLeft, 990, 30, 0, true), Move(990 - 35009, -35009) /* exactly at the bound */,
      Move(990 - 35010, -35009) /* one past */, Move(-100000, -35009), Move(-34500, -35009),
      Move(990 - 35009, -35009), Move(990 - 35008, -35008), Move(0, -990), Move(990, 0)}},
    {"LowerBoundWith1500IsMinus34500", 1500,
     {Press(mbLeft, 1000, 30, 0, true), Move(1000 - 34500, -34500),
      Move(1000 - 34501, -34500), Move(-2000000, -34500), Move(1000 - 34499, -34499)}},
    {"ViewportAsWideAsTheStripPinsItAtZero", 36000,
     {Press(mbLeft, 1000, 30, 0, true), Move(900, 0), Move(1100, 0), Move(1000, 0)}},
    // The upper bound is tested first, so with the lower bound above zero a
    // move that would go right of 0 gives 0 and any other gives the lower
    // bound, 40000 - 36000.
    {"ViewportWiderThanTheStripAlternatesBetweenTheBounds", 40000,
     {Press(mbLeft, 1000, 30, 0, true), Move(1000, 4000), Move(999, 4000), Move(1001, 0),
      Move(5100, 0), Move(1000, 4000), Move(-50000, 4000)}},
    {"ScrollSetsMinusTheNewPositionWithoutBound", 991,
     {Scroll(10, -10), Scroll(60, -60), Scroll(35009, -35009), Scroll(36000, -36000),
      Scroll(36000, -36000) /* the gesture's closing notification */, Scroll(0, 0)}},
    // After a drag to -500 with the scroll bar at 0, one click on the right
    // arrow: the scroll bar is about to take position 10, and the closing
    // notification repeats it.
    {"ScrollDiscardsTheDragOffset", 991,
     {Press(mbLeft, 600, 30, 0, true), Move(100, -500), Release(mbLeft, -500, false),
      Scroll(10, -10), Scroll(10, -10)}},
    // The grab then lies past the strip's reachable end, so the pointer has
    // to travel that far back before the strip follows it.
    {"DragAfterScrollingPastTheEndComesBackToTheBound", 991,
     {Scroll(36000, -36000), Press(mbLeft, 500, 30, -36000, true), Move(501, -35009),
      Move(1491, -35009), Move(1492, -35008)}},
    {"ADragMoveAfterAScrollPutsTheGrabBackUnderThePointer", 991,
     {Press(mbLeft, 500, 30, 0, true), Move(400, -100), Scroll(1000, -1000, true),
      Move(450, -50)}},
};

INSTANTIATE_TEST_SUITE_P(Pan, Handlers, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& paramInfo) {
                             return std::string(paramInfo.param.Name);
                         });

}  // namespace
