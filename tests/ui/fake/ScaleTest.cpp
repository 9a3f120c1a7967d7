// Scaling between DPIs in the portable layer, against a window that the
// window system limits to the screen (tests/ui/fake): the layout at any DPI
// is the stored layout scaled and then anchored to whatever client size the
// window was granted.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/fake/FakeBackend.h"
#include "ui/Forms.h"

namespace {

// The program's own geometry, at 96 DPI (the probe form's Program layout):
// a viewport anchored left and right holding a strip anchored the same way,
// and a scroll bar that keeps its size.
using probe::program::kBar;
using probe::program::kClientHeight;
using probe::program::kClientWidth;
using probe::program::kViewport;

class ScaleToScreen : public ::testing::Test {
protected:
    TProbeForm* Form = nullptr;

    void Create(int width, int height, int dpi)
    {
        fake::TheScreen = {width, height, dpi};
        probe::Use(probe::Layout::Program);
        Application->CreateForm(Form);
    }
    void MoveTo(int width, int height, int dpi)
    {
        fake::TheScreen = {width, height, dpi};
        Form->HandleDpiChanged(dpi);
    }
    // A stored 96-DPI length at `dpi`: whatever DPIs the form went through
    // before, one rounding from the stored value.
    static int Scaled(int value, int dpi) { return ui::Scale(value, dpi, 96); }
    void TearDown() override
    {
        EXPECT_EQ(fake::TakeErrorBoxMessages(), std::vector<std::string>{});
        Application->Shutdown();
        probe::Reset();
    }

    // The stored layout scaled to `dpi`, anchored to the client width the
    // window was granted there.
    void ExpectLayoutAt(int dpi)
    {
        const int designed = Scaled(kClientWidth, dpi);
        const int granted = std::min(designed, fake::TheScreen.Width);
        const int cut = designed - granted;
        EXPECT_EQ(Form->CurrentDpi(), dpi);
        EXPECT_EQ(fake::ClientSize().Width, granted);
        EXPECT_EQ(Form->ClientWidth(), granted);
        EXPECT_EQ(Form->ClientHeight(), Scaled(kClientHeight, dpi));
        const TRect viewport{0, 0, Scaled(kViewport.Right, dpi) - cut,
                             Scaled(kViewport.Bottom, dpi)};
        EXPECT_EQ(Form->Viewport->BoundsRect(), viewport);
        EXPECT_EQ(Form->Strip->BoundsRect(), (TRect{0, 0, viewport.Right, viewport.Bottom}));
        // The window colour to the right of the viewport keeps its scaled
        // width wherever the window is cut.
        EXPECT_EQ(Form->ClientWidth() - viewport.Right,
                  Scaled(kClientWidth, dpi) - Scaled(kViewport.Right, dpi));
        const TRect bar{Scaled(kBar.Left, dpi), Scaled(kBar.Top, dpi),
                        Scaled(kBar.Left, dpi) + Scaled(kBar.Width(), dpi),
                        Scaled(kBar.Top, dpi) + Scaled(kBar.Height(), dpi)};
        EXPECT_EQ(Form->Bar->BoundsRect(), bar);
    }
};

TEST_F(ScaleToScreen, ByTheWindowsNumbers)
{
    // 192 DPI on a 1600-pixel screen: the window is granted 1600 of the
    // 1988 pixels it asks for; the viewport loses exactly that.
    Create(1600, 900, 192);
    EXPECT_EQ(Form->ClientWidth(), 1600);
    EXPECT_EQ(Form->Viewport->BoundsRect(), (TRect{0, 0, 1594, 344}));
}

TEST_F(ScaleToScreen, AMaximizedWindowKeepsItsSizeAndIsAskedForTheLayoutsWhenRestored)
{
    Create(1920, 1080, 96);
    // Neither a new DPI nor the program's own size reaches a maximized
    // window: the layout is anchored to the window's size.
    const auto expectMaximized = [&](int dpi) {
        EXPECT_EQ(fake::TakeSizeRequests(), std::vector<fake::Size>{});
        EXPECT_EQ(fake::ClientSize(), (fake::Size{1920, 1080}));
        EXPECT_EQ(Form->ClientWidth(), 1920);
        EXPECT_EQ(Form->ClientHeight(), 1080);
        EXPECT_EQ(Form->ClientWidth() - Form->Viewport->Width(),
                  Scaled(kClientWidth, dpi) - Scaled(kViewport.Right, dpi));
    };
    fake::Maximize();
    fake::TakeSizeRequests();
    MoveTo(1920, 1080, 192);
    expectMaximized(192);
    // Restored to its old size, the window is asked for the layout's.
    fake::Restore();
    EXPECT_EQ(fake::TakeSizeRequests(),
              (std::vector<fake::Size>{{Scaled(kClientWidth, 192), Scaled(kClientHeight, 192)}}));
    ExpectLayoutAt(192);

    fake::Maximize();
    Form->SetClientSize(1000, 300);
    expectMaximized(192);
    fake::Restore();
    EXPECT_EQ(fake::TakeSizeRequests(), (std::vector<fake::Size>{{1000, 300}}));
    EXPECT_EQ(fake::ClientSize(), (fake::Size{1000, 300}));
    EXPECT_EQ(Form->ClientWidth(), 1000);
    // From then on each size is asked for again.
    Form->SetClientSize(1100, 320);
    EXPECT_EQ(fake::TakeSizeRequests(), (std::vector<fake::Size>{{1100, 320}}));
}

struct Steps {
    const char* Name;
    int Width;              // of the screen
    std::vector<int> Dpis;  // at creation, then each change
};

void PrintTo(const Steps& s, std::ostream* os)
{
    *os << s.Name;
}

class ScaleSteps : public ScaleToScreen, public ::testing::WithParamInterface<Steps> {};

TEST_P(ScaleSteps, LayoutIsTheStoredOneScaledAndAnchoredToTheGrantedSize)
{
    const Steps& s = GetParam();
    Create(s.Width, 2000, s.Dpis.front());
    ExpectLayoutAt(s.Dpis.front());
    for (std::size_t i = 1; i < s.Dpis.size(); ++i) {
        SCOPED_TRACE("after the change to " + std::to_string(s.Dpis[i]));
        MoveTo(s.Width, 2000, s.Dpis[i]);
        ExpectLayoutAt(s.Dpis[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleSteps,
    ::testing::Values(Steps{"Created at 192 on 1600", 1600, {192}},
                      Steps{"Created at 144 on 1366", 1366, {144}},
                      Steps{"Created at 264 on 1920", 1920, {264}},
                      Steps{"Created at 288 on 1920", 1920, {288}},
                      Steps{"96 to 192 on 1600", 1600, {96, 192}},
                      Steps{"96 to 240 to 216 on 1920", 1920, {96, 240, 216}},
                      Steps{"Cut at 192 back to 96 on 1600", 1600, {192, 96}},
                      Steps{"Cut at 192 to 120 to 192 on 1600", 1600, {192, 120, 192}},
                      Steps{"Fits at every step", 4000, {96, 192, 144, 96}},
                      // Stepwise, 195 would be 293 at 144 and 391 at 192.
                      Steps{"Through 144 to 192", 4000, {96, 144, 192}},
                      Steps{"Created at 144 then 192 then 120", 4000, {144, 192, 120}},
                      Steps{"Through 120 168 and 216 to 96", 4000, {96, 120, 168, 216, 96}}),
    [](const ::testing::TestParamInfo<Steps>& paramInfo) {
        std::string name;
        for (const char c : std::string(paramInfo.param.Name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

struct DpiCase {
    int Reported;
    int Used;
};

class ReportedDpi : public ScaleToScreen, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(ReportedDpi, IsTakenWithinTheRangeAtCreationAndOnAChange)
{
    const DpiCase c = GetParam();
    Create(100000, 100000, c.Reported);
    ExpectLayoutAt(c.Used);
    MoveTo(100000, 100000, 96);
    ExpectLayoutAt(96);
    MoveTo(100000, 100000, c.Reported);
    ExpectLayoutAt(c.Used);
}

// The window resized to the system's suggestion, then a DPI the layout does
// not follow: the window is asked for the layout's size again.
class IgnoredDpi : public ScaleToScreen, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(IgnoredDpi, AsksTheWindowForTheLayoutsSizeAgain)
{
    const DpiCase c = GetParam();
    Create(100000, 100000, c.Used);
    fake::Resize({500, 100});
    fake::TakeSizeRequests();
    Form->HandleDpiChanged(c.Reported);
    EXPECT_EQ(fake::TakeSizeRequests(), (std::vector<fake::Size>{{Scaled(kClientWidth, c.Used),
                                                                  Scaled(kClientHeight, c.Used)}}));
    ExpectLayoutAt(c.Used);
}

INSTANTIATE_TEST_SUITE_P(NotFollowed, IgnoredDpi,
                         ::testing::Values(DpiCase{96, 96}, DpiCase{192, 192}, DpiCase{5000, 960},
                                           DpiCase{12, 48}, DpiCase{0, 96}, DpiCase{-1, 144}));

INSTANTIATE_TEST_SUITE_P(Absurd, ReportedDpi,
                         ::testing::Values(DpiCase{5000, 960}, DpiCase{10000, 960},
                                           DpiCase{3000000, 960}, DpiCase{INT_MAX, 960},
                                           DpiCase{12, 48}, DpiCase{1, 48}));

}  // namespace
