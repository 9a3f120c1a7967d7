// A control's bounds from the stored layout through a run of scales, with
// what anchors moved and what the program set on the way.
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/LayoutBounds.h"

namespace layout_bounds {
namespace {

using Side = ui::LayoutBounds::Side;

// One thing that happens to the control: its bounds move by anchors
// (Moved), the program sets sides (Set), or a scale is taken (Scaled), after
// which its bounds must be Expected.
struct Step {
    enum Kind { Moved, Set, Scaled } What;
    TRect Rect;  // Moved: the new bounds; Set: the bounds with the sides set
    unsigned Sides = 0;
    ui::DpiScale By;
    TRect Expected{};
};

Step MovedTo(TRect r)
{
    return {Step::Moved, r, 0, {}, {}};
}
Step SetTo(TRect r, unsigned sides)
{
    return {Step::Set, r, sides, {}, {}};
}
Step Scale(int m, int d, TRect expected)
{
    return {Step::Scaled, {}, 0, {m, d}, expected};
}

struct Case {
    const char* Name;
    TRect Layout;
    std::vector<Step> Steps;
};

// 17 at 96 DPI is 25.5 at 144 (26) and 34 at 192; scaled on from 26 it
// would be 34.67, 35: one pixel off.
const TRect kOdd{17, 17, 17 + 17, 17 + 17};

const Case kCases[] = {
    {"ThroughDpisEndsWhereGoingStraightWould",
     kOdd,
     {Scale(144, 96, {26, 26, 52, 52}), Scale(192, 144, {34, 34, 68, 68}),
      Scale(120, 192, {21, 21, 42, 42}), Scale(96, 120, kOdd)}},
    {"BackAndForthAt200PercentChangesNothing",
     {3, 0, 3 + 991, 172},
     {Scale(192, 96, {6, 0, 6 + 1982, 344}), Scale(96, 192, {3, 0, 3 + 991, 172}),
      Scale(192, 96, {6, 0, 6 + 1982, 344})}},
    {"WhatAnchorsMovedScalesByTheStepAlone",
     kOdd,
     // The parent grew by 10 at 144 DPI: the width is 26 + 10; at 192 it is
     // 34 from the layout and 10 * 192 / 144 = 13.33 from the anchors.
     {Scale(144, 96, {26, 26, 52, 52}), MovedTo({26, 26, 62, 52}),
      Scale(192, 144, {34, 34, 34 + 47, 68})}},
    {"WhatTheProgramSetStaysAsSet",
     kOdd,
     {SetTo({5, 17, 5 + 100, 34}, Side::kLeft | Side::kWidth), Scale(144, 96, {5, 26, 5 + 100, 52}),
      Scale(192, 144, {5, 34, 5 + 100, 68})}},
    {"ASetSideStaysSetThoughAnotherMovesByAnchors",
     kOdd,
     {SetTo({17, 40, 34, 40 + 17}, Side::kTop), MovedTo({17, 40, 34 + 4, 40 + 17}),
      Scale(192, 96, {34, 40, 34 + 42, 40 + 34})}},
    {"AScaleNoIntFractionHoldsStartsTheLayoutAgain",
     {1, 2, 1 + 3, 2 + 4},
     // 3/2 and then INT_MAX / (INT_MAX - 2), prime to each other: 3 * INT_MAX
     // holds no int, so the bounds become the layout, and 2 doubles them.
     {Scale(3, 2, {2, 3, 2 + 5, 3 + 6}), Scale(INT_MAX, INT_MAX - 2, {2, 3, 2 + 5, 3 + 6}),
      Scale(2, 1, {4, 6, 4 + 10, 6 + 12})}},
    {"NoRatioLeavesTheBoundsAndTakesThemAsTheLayout",
     kOdd,
     {Scale(144, 96, {26, 26, 52, 52}), Scale(2, 0, {26, 26, 52, 52}),
      Scale(2, 1, {52, 52, 104, 104})}},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Name;
}

class LayoutBoundsSteps : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutBoundsSteps, GiveTheBoundsAtEachScale)
{
    const Case& c = GetParam();
    ui::LayoutBounds layout;
    layout.FromLayout(c.Layout);
    TRect now = c.Layout;
    int step = 0;
    for (const Step& s : c.Steps) {
        ++step;
        switch (s.What) {
        case Step::Moved: now = s.Rect; break;
        case Step::Set:
            now = s.Rect;
            layout.SetByProgram(s.Sides);
            break;
        case Step::Scaled:
            now = layout.Take(now, s.By);
            EXPECT_EQ(now, s.Expected) << "step " << step << ": " << now.Left << "," << now.Top
                                       << "," << now.Right << "," << now.Bottom;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutBoundsSteps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.Name);
                         });

TEST(LayoutBounds, FromLayoutForgetsWhatTheProgramSetAndTheScaleTaken)
{
    ui::LayoutBounds layout;
    layout.FromLayout(kOdd);
    layout.SetByProgram(ui::LayoutBounds::kAllSides);
    EXPECT_EQ(layout.Take({1, 2, 3, 4}, {144, 96}), (TRect{1, 2, 3, 4}));
    layout.FromLayout(kOdd);
    EXPECT_EQ(layout.Take(kOdd, {192, 96}), (TRect{34, 34, 68, 68}));
}

}  // namespace
}  // namespace layout_bounds
