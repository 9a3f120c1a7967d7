// The pan rules, each function on its own: which presses start a drag,
// which releases end one, where a drag move puts the strip (both bounds, at
// every viewport width). Where the scroll bar puts the strip, and the
// handlers that apply these rules, are played through the form's mouse
// routing and scroll bar in tests/app/AppPanTest.cpp.
#include <vector>

#include <gtest/gtest.h>

#include "ruler/Pan.h"

namespace {

TEST(PanRules, OnlyALeftPressBelowTheLabelBandStartsADrag)
{
    struct Case {
        TMouseButton Button;
        int Y;
        bool Starts;
    };
    const std::vector<Case> cases{
        {mbLeft, 0, false},    {mbLeft, 23, false},   {mbLeft, 24, true},     {mbLeft, 30, true},
        {mbLeft, 100, true},   {mbLeft, 171, true},   {mbRight, 23, false},   {mbRight, 24, false},
        {mbRight, 100, false}, {mbMiddle, 24, false}, {mbMiddle, 100, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ruler::StartsDrag(k.Button, k.Y), k.Starts)
            << "button " << k.Button << " at row " << k.Y;
}

TEST(PanRules, OnlyALeftReleaseEndsADrag)
{
    EXPECT_TRUE(ruler::EndsDrag(mbLeft));
    EXPECT_FALSE(ruler::EndsDrag(mbRight));
    EXPECT_FALSE(ruler::EndsDrag(mbMiddle));
}

// Strip coordinates throughout: a press at viewport x P with the strip at
// offset O grabs strip x P - O, and the pointer at viewport x Q is at strip
// x Q - O.
TEST(PanRules, ADragMovePutsTheGrabbedPointUnderThePointerWithinTheBounds)
{
    struct Case {
        const char* What;
        int Offset, GrabX, X, Viewport, Expected;
    };
    const std::vector<Case> cases{
        {"a move left by 100", 0, 500, 400, 991, -100},
        {"a further move, from the new offset", -100, 500, 450, 991, -150},
        {"a move right", -1000, 700, 701, 991, -999},
        {"back exactly to the upper bound", -100, 500, 600, 991, 0},
        {"one past the upper bound", 0, 500, 501, 991, 0},
        {"far past the upper bound", 0, 100, 5000, 991, 0},
        {"exactly the lower bound, 991 - 36000", 0, 990, 990 - 35009, 991, -35009},
        {"one past the lower bound", 0, 990, 990 - 35010, 991, -35009},
        {"one back inside the lower bound", -35009, 990, 991, 991, -35008},
        {"the lower bound at a viewport of 1500", 0, 1000, 1000 - 34500, 1500, -34500},
        {"one past it", 0, 1000, 1000 - 34501, 1500, -34500},
        {"a viewport as wide as the strip, left", 0, 1000, 900, 36000, 0},
        {"a viewport as wide as the strip, right", 0, 1000, 1100, 36000, 0},
        // With the lower bound above 0 (40000 - 36000), the upper bound is
        // tested first: a move that would go right of 0 gives 0, any other
        // the lower bound.
        {"a viewport wider than the strip, no move", 0, 1000, 1000, 40000, 4000},
        {"a viewport wider than the strip, left", 4000, 1000, -3001, 40000, 4000},
        {"a viewport wider than the strip, right", 4000, 1000, -2999, 40000, 0},
        {"from an offset the scroll bar left past the lower bound", -36000, 36500, 36501, 991,
         -35009},
        // The scroll bar moved the strip from -100 to -1000 during the drag:
        // the grabbed strip x 500 comes back under the pointer, at strip x 1450.
        {"a move after the scroll bar moved the strip mid-drag", -1000, 500, 1450, 991, -50},
        // Far from any real pointer position the offset stays bounded, not
        // wrapped around.
        {"the farthest pointer left", 0, 2147483647, -2147483647 - 1, 991, -35009},
        {"the farthest pointer right", -35009, -2147483647 - 1, 2147483647, 991, 0},
        {"the lowest offset", -2147483647 - 1, 0, 0, 991, -35009},
        {"the highest offset", 2147483647, 0, 0, 991, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ruler::DragOffset(k.Offset, k.GrabX, k.X, k.Viewport), k.Expected)
            << k.What << ": offset " << k.Offset << ", grab " << k.GrabX << ", x " << k.X
            << ", viewport " << k.Viewport;
}

}  // namespace
