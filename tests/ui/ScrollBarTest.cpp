// Scroll notifications: the new position each code leads to, clamped, shown
// to OnScroll before the bar takes it.
#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"

namespace {

// What OnScroll saw on one call.
struct Seen {
    TScrollCode Code;
    int Position;   // the bar's Position during the call
    int ScrollPos;  // the position it is about to take

    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{code " << s.Code << ", Position " << s.Position << ", ScrollPos " << s.ScrollPos
        << "}";
}

class ScrollBarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe::Reset();
        testplatform::TakeErrorBoxMessages();
        Application->CreateForm(Form);
        Bar = Form->Bar;
        Bar->OnScroll = [this](TObject* sender, TScrollCode code, int& pos) {
            EXPECT_EQ(sender, Bar);
            Calls.push_back({code, Bar->Position(), pos});
            if (React)
                React(code, pos);
        };
    }

    TProbeForm* Form = nullptr;
    TScrollBar* Bar = nullptr;
    std::vector<Seen> Calls;
    std::function<void(TScrollCode, int&)> React;
};

struct ScrollCase {
    const char* Name;
    TScrollCode Code;
    int From;
    int TrackPos;
    int Expected;
};

void PrintTo(const ScrollCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ScrollCodes : public ScrollBarFixture, public ::testing::WithParamInterface<ScrollCase> {};

// Min 0, Max 1000, SmallChange 10, LargeChange 50, as the probe's layout
// sets them.
TEST_P(ScrollCodes, HandlerSeesTheOldPositionAndTheNewOneWhichTheBarTakesAfterwards)
{
    const ScrollCase& c = GetParam();
    ASSERT_EQ(Bar->Min(), 0);
    ASSERT_EQ(Bar->Max(), 1000);
    Bar->SetPosition(c.From);
    Bar->Scroll(c.Code, c.TrackPos);
    EXPECT_EQ(Calls, (std::vector<Seen>{{c.Code, c.From, c.Expected}}));
    EXPECT_EQ(Bar->Position(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, ScrollCodes,
    ::testing::Values(ScrollCase{"LineUp", scLineUp, 500, 0, 490},
                      ScrollCase{"LineUpClampsAtMin", scLineUp, 4, 0, 0},
                      ScrollCase{"LineUpAtMin", scLineUp, 0, 0, 0},
                      ScrollCase{"LineDown", scLineDown, 500, 0, 510},
                      ScrollCase{"LineDownClampsAtMax", scLineDown, 995, 0, 1000},
                      ScrollCase{"LineDownAtMax", scLineDown, 1000, 0, 1000},
                      ScrollCase{"PageUp", scPageUp, 500, 0, 450},
                      ScrollCase{"PageUpClampsAtMin", scPageUp, 30, 0, 0},
                      ScrollCase{"PageDown", scPageDown, 500, 0, 550},
                      ScrollCase{"PageDownClampsAtMax", scPageDown, 980, 0, 1000},
                      ScrollCase{"PositionTakesTheTrackPos", scPosition, 500, 730, 730},
                      ScrollCase{"PositionClampsAtMax", scPosition, 500, 5000, 1000},
                      ScrollCase{"TrackTakesTheTrackPos", scTrack, 500, 120, 120},
                      ScrollCase{"TrackClampsAtMin", scTrack, 500, -20, 0},
                      ScrollCase{"Top", scTop, 500, 0, 0},
                      ScrollCase{"Bottom", scBottom, 500, 0, 1000},
                      ScrollCase{"EndScrollKeepsThePosition", scEndScroll, 500, 900, 500},
                      ScrollCase{"LineIgnoresTheTrackPos", scLineDown, 500, 900, 510}),
    [](const ::testing::TestParamInfo<ScrollCase>& paramInfo) { return paramInfo.param.Name; });

TEST_F(ScrollBarFixture, AHandlerChangingScrollPosIsHonoured)
{
    Bar->SetPosition(500);
    React = [](TScrollCode, int& pos) { pos = 123; };
    Bar->Scroll(scLineDown);
    EXPECT_EQ(Bar->Position(), 123);
}

TEST_F(ScrollBarFixture, AnExceptionInOnScrollLeavesThePositionAndGoesToTheErrorBox)
{
    Bar->SetPosition(500);
    React = [](TScrollCode, int&) { throw std::runtime_error("scroll failed"); };
    EXPECT_NO_THROW(Bar->Scroll(scPageDown));
    EXPECT_EQ(Bar->Position(), 500);
    EXPECT_EQ(testplatform::TakeErrorBoxMessages(), std::vector<std::string>{"scroll failed"});
    // The bar still works.
    React = nullptr;
    Bar->Scroll(scPageDown);
    EXPECT_EQ(Bar->Position(), 550);
    EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty());
}

TEST_F(ScrollBarFixture, SettingsOutsideTheRangeAreClampedOrRefused)
{
    Bar->SetPosition(-5);
    EXPECT_EQ(Bar->Position(), 0);
    Bar->SetPosition(1001);
    EXPECT_EQ(Bar->Position(), 1000);
    EXPECT_THROW(Bar->SetMax(-1), std::invalid_argument);
    EXPECT_EQ(Bar->Max(), 1000);
    EXPECT_TRUE(Calls.empty()) << "setting the position is not a user action";
}

// With a page, the highest position is Max less the page but one, for the
// codes and for what the program sets, as the native bar keeps its thumb.
struct PageCase {
    const char* Name;
    int PageSize;
    std::function<void(TScrollBar&)> Do;
    int Expected;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ScrollPage : public ScrollBarFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ScrollPage, ThePositionStaysAtOrBelowMaxLessThePageButOne)
{
    const PageCase& c = GetParam();
    Bar->SetPosition(500);
    Bar->SetPageSize(c.PageSize);
    EXPECT_EQ(Bar->MaxPosition(), c.PageSize > 0 ? 1000 - (c.PageSize - 1) : 1000);
    c.Do(*Bar);
    EXPECT_EQ(Bar->Position(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, ScrollPage,
    ::testing::Values(
        PageCase{"BottomWithoutAPage", 0, [](TScrollBar& b) { b.Scroll(scBottom); }, 1000},
        PageCase{"BottomWithAPageOfOne", 1, [](TScrollBar& b) { b.Scroll(scBottom); }, 1000},
        PageCase{"Bottom", 101, [](TScrollBar& b) { b.Scroll(scBottom); }, 900},
        PageCase{"LineDownClamps", 101,
                 [](TScrollBar& b) {
                     b.SetPosition(895);
                     b.Scroll(scLineDown);
                 },
                 900},
        PageCase{"PageDownClamps", 101,
                 [](TScrollBar& b) {
                     b.SetPosition(880);
                     b.Scroll(scPageDown);
                 },
                 900},
        PageCase{"TrackClamps", 101, [](TScrollBar& b) { b.Scroll(scTrack, 1000); }, 900},
        PageCase{"PositionClamps", 101, [](TScrollBar& b) { b.Scroll(scPosition, 950); }, 900},
        PageCase{"SetPositionClamps", 101, [](TScrollBar& b) { b.SetPosition(1000); }, 900},
        PageCase{"AWiderPageMovesThePosition", 101,
                 [](TScrollBar& b) {
                     b.SetPosition(900);
                     b.SetPageSize(201);
                 },
                 800},
        PageCase{"ANarrowerRangeMovesThePosition", 101,
                 [](TScrollBar& b) {
                     b.SetPosition(900);
                     b.SetMax(600);
                 },
                 500},
        PageCase{"APageAsWideAsTheRangeLeavesMin", 1001, [](TScrollBar& b) { b.Scroll(scBottom); },
                 0}),
    [](const ::testing::TestParamInfo<PageCase>& paramInfo) { return paramInfo.param.Name; });

// The wheel, in the window system's units: each whole notch a line, away
// from the user towards the start, and the end of the turn.
struct WheelCase {
    const char* Name;
    std::vector<int> Turns;  // the units each report carries, from 500
    std::vector<Seen> Expected;
};

void PrintTo(const WheelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WheelTurns : public ScrollBarFixture, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTurns, EachWholeNotchIsALineStepAndATurnThatMovedEnds)
{
    const WheelCase& c = GetParam();
    Bar->SetPosition(500);
    for (const int units : c.Turns)
        Bar->HandleWheel(units);
    EXPECT_EQ(Calls, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, WheelTurns,
    ::testing::Values(
        WheelCase{"OneNotchAway", {120}, {{scLineUp, 500, 490}, {scEndScroll, 490, 490}}},
        WheelCase{"TwoNotchesTowards",
                  {-240},
                  {{scLineDown, 500, 510}, {scLineDown, 510, 520}, {scEndScroll, 520, 520}}},
        WheelCase{"HalvesAddUp", {60, 60}, {{scLineUp, 500, 490}, {scEndScroll, 490, 490}}},
        WheelCase{"LessThanANotchIsNothing", {119}, {}},
        WheelCase{"OppositeHalvesCancel", {60, -60, 60}, {}},
        WheelCase{"TheRestCarriesOver",
                  {180, 60},
                  {{scLineUp, 500, 490},
                   {scEndScroll, 490, 490},
                   {scLineUp, 490, 480},
                   {scEndScroll, 480, 480}}},
        WheelCase{"TheRestCarriesOverTowards",
                  {-180, -60},
                  {{scLineDown, 500, 510},
                   {scEndScroll, 510, 510},
                   {scLineDown, 510, 520},
                   {scEndScroll, 520, 520}}}),
    [](const ::testing::TestParamInfo<WheelCase>& paramInfo) { return paramInfo.param.Name; });

}  // namespace
