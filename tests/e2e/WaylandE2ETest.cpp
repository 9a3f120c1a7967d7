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
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/StripScenario.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/WaylandInput.h"
#include "tests/e2e/harness/WaylandSession.h"

namespace e2e {
namespace {

std::string InputClientPath;

class OnWayland : public StripScenario {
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
        Window = App.get();
    }

    void TearDown() override
    {
        ExpectCleanEnd();
        App.reset();
        Input.reset();
        Sway.reset();
    }

    std::unique_ptr<Compositor> Sway;
    std::unique_ptr<VirtualInput> Input;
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
    ASSERT_FALSE(HasFatalFailure());

    ExpectBarAtZero(shot);
}

TEST_P(AtScale, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    Start(GetParam());
    ExpectOffset(0, "as opened", true);
    EXPECT_EQ(App->Close(), std::optional<int>(0));
}

// ---------------------------------------------------------------- drags

class StripDrag : public OnWayland, public ::testing::WithParamInterface<std::tuple<int, DragCase>> {};

TEST_P(StripDrag, MovesTheStripByThePointersDevicePixels)
{
    Start(std::get<0>(GetParam()));
    DragStrip(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Drags, StripDrag, ::testing::Combine(kScales, ::testing::ValuesIn(DragCases())),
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

class ArrowClick : public OnWayland, public ::testing::WithParamInterface<std::tuple<int, ArrowCase>> {};

TEST_P(ArrowClick, MovesTheStripByTheLineStep)
{
    Start(std::get<0>(GetParam()));
    ClickArrows(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, ArrowClick, ::testing::Combine(kScales, ::testing::ValuesIn(ArrowCases())),
                         CaseAndScale<ArrowCase>);

// Keys reach the scroll bar from the start: the window has the keyboard
// focus as it opens.
class KeysOnTheBar : public OnWayland, public ::testing::WithParamInterface<std::tuple<int, KeysCase>> {};

TEST_P(KeysOnTheBar, MoveTheStripFromTheStart)
{
    Start(std::get<0>(GetParam()));
    PressKeys(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, KeysOnTheBar, ::testing::Combine(kScales, ::testing::ValuesIn(KeysCases())),
                         CaseAndScale<KeysCase>);

// The thumb is the toolkit's own: it may move in logical pixels, so the
// travel is a whole number of them at either scale.
TEST_P(AtScale, DraggingTheThumbMovesTheStripToMinusThePosition)
{
    Start(GetParam());
    DragThumb(300);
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
        ExpectRescaled(size, {994 * scale, 195 * scale}, offset, at);
        ASSERT_FALSE(HasFatalFailure());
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
