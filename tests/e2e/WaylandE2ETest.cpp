// The Linux program end to end on Wayland: a private headless sway, input
// from one virtual pointer and keyboard, the window's pixels read back with
// grim and compared exactly with the reference rendering of the strip. Every
// scenario runs at output scale 1 and 2; at 1.25, 1.5 and 1.75, where the Qt
// in use takes fractional scales, what a scale can break: the mapping
// between logical and device pixels, which the opening picture, one drag
// and one key show. At scale 2 the layout is the 192-DPI one (at 1.5 the
// 144-DPI one) and the strip stays in device pixels, so a drag of N device
// pixels pans N and the ticks are one device pixel wide, 10 apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/StripScenario.h"
#include "tests/e2e/harness/OutputScale.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/WaylandInput.h"
#include "tests/e2e/harness/WaylandSession.h"

namespace e2e {
namespace {

std::string InputClientPath;

class OnWayland : public StripScenario {
protected:
    void Start(double scale)
    {
        Layout.Dpi = OutputScale(scale).Dpi();
        CompositorOptions options;
        options.Scale = scale;
        Sway = std::make_unique<Compositor>(options);
        // The devices exist before the program binds the seat.
        Input = std::make_unique<VirtualInput>(*Sway, InputClientPath);
        // The strip is painted once, as the program starts, for the scale
        // the window is going to have: at a fractional scale too, although
        // Qt learns that one only once the window is on the output.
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

    // The window at the layout's client size. The program asks the
    // compositor for that size in logical units, to the nearest one, and
    // the compositor puts each edge back on a device pixel: at a fractional
    // scale the window may come out a device pixel off the layout, a
    // difference the layer takes as the size it asked for.
    void ExpectLayoutSize(Point size, const std::string& at) const
    {
        const OutputScale scale = Sway->Scale();
        const Point layout{Layout.ClientWidth(), Layout.ClientHeight()};
        const auto logical = [&](int device) { return static_cast<int>(std::lround(device / scale.Factor())); };
        EXPECT_EQ(App->LogicalSize(), (Point{logical(layout.X), logical(layout.Y)}))
            << "the logical size asked for " << at;
        if (scale.Whole()) {
            EXPECT_EQ(size, layout) << "client area " << at;
        } else {
            EXPECT_LE(std::abs(size.X - layout.X), 1) << "client width " << at << " for " << layout.X;
            EXPECT_LE(std::abs(size.Y - layout.Y), 1) << "client height " << at << " for " << layout.Y;
        }
    }

    // Takes the running program through `scales` in turn from where a
    // stroke left the strip. At each the layout is the one for the new
    // scale; the strip, painted once in device pixels, stands at the same
    // offset, and a drag still pans by the pointer's device pixels.
    void ChangeScales(const std::vector<double>& scales)
    {
        Stroke(600, kGrabRow, 300);
        ExpectOffset(-300, "before the change");
        int offset = -300;

        for (const double scale : scales) {
            const std::string at = "after the change to scale " + OutputScale(scale).Text();
            const Point size = App->ChangeScale(scale);
            Layout.Dpi = OutputScale(scale).Dpi();
            ExpectLayoutSize(size, at);
            ExpectRescaled(size, {Layout.ClientWidth(), Layout.ClientHeight()}, offset, at);
            ASSERT_FALSE(HasFatalFailure());
            Stroke(700, kGrabRow, 577);
            offset -= 123;
            ExpectOffset(offset, "a drag " + at);
        }
    }

    std::unique_ptr<Compositor> Sway;
    std::unique_ptr<VirtualInput> Input;
    std::unique_ptr<WaylandSession> App;
};

// The Qt the program runs with, as the program itself says ("ruler 1.0.0
// (Qt 6.8.2)" for --version): the one it loads, whatever it was built with.
struct ProgramsQt {
    std::string Version;  // empty where the program did not say
    int Major = 0;
    int Minor = 0;

    // Qt takes a fractional output scale from 6.5 on. An older one is told
    // the next whole scale and the compositor shrinks its picture to the
    // output: nothing of it is then one pixel to one device pixel.
    bool TakesFractionalScales() const { return Major > 6 || (Major == 6 && Minor >= 5); }
};

const ProgramsQt& AskProgramsQt()
{
    static const ProgramsQt qt = [] {
        std::vector<std::string> command = CurrentTarget().Command;
        command.emplace_back("--version");
        const auto [status, said] = RunForOutput(command, EnvironmentWith({}), 60s, "version");
        ProgramsQt answer;
        std::smatch version;
        if (status == 0 && std::regex_search(said, version, std::regex(R"(\(Qt ((\d+)\.(\d+)\.\d+)\))"))) {
            answer.Version = version[1];
            answer.Major = std::stoi(version[2]);
            answer.Minor = std::stoi(version[3]);
        }
        return answer;
    }();
    return qt;
}

std::vector<double> ScalesOf(double scale)
{
    return {scale};
}

template <typename Case>
std::vector<double> ScalesOf(const std::tuple<double, Case>& param)
{
    return {std::get<0>(param)};
}

// A scenario run at the scales its parameter names; skipped where one of
// them is fractional and the Qt in use cannot take it.
template <typename Param>
class WaylandTest : public OnWayland, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        const ProgramsQt& qt = AskProgramsQt();
        ASSERT_FALSE(qt.Version.empty()) << "the program does not say which Qt it runs with (--version)";
        for (const double scale : ScalesOf(this->GetParam()))
            if (!OutputScale(scale).Whole() && !qt.TakesFractionalScales())
                GTEST_SKIP() << "output scale " << OutputScale(scale).Text() << ": Qt " << qt.Version
                             << " takes no fractional scale (Qt 6.5 and later do); the compositor tells it "
                                "the next whole scale and shrinks its picture";
    }
};

std::string ScaleName(double scale)
{
    return "Scale" + OutputScale(scale).Name();
}

// Whole scales, then fractional ones.
const auto kScales = ::testing::Values(1.0, 2.0, 1.25, 1.5, 1.75);
const auto kWholeScales = ::testing::Values(1.0, 2.0);
const auto kFractionalScales = ::testing::Values(1.25, 1.5, 1.75);

// The one case of a table that a fractional scale is crossed with.
template <typename Case>
Case CaseNamed(const std::vector<Case>& cases, const std::string& name)
{
    const auto found = std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.Name == name; });
    if (found == cases.end())
        throw std::logic_error("no case " + name);
    return *found;
}

// A table's case at a scale: "LeftBy100_Scale2", "LeftBy100_Scale1_5".
template <typename Case>
std::string CaseAndScale(const ::testing::TestParamInfo<std::tuple<double, Case>>& paramInfo)
{
    return std::string(std::get<1>(paramInfo.param).Name) + "_" + ScaleName(std::get<0>(paramInfo.param));
}

class AtScale : public WaylandTest<double> {};
class AtWholeScale : public WaylandTest<double> {};

// ---------------------------------------------------------------- opening

TEST_P(AtScale, OpensAtTheScaledSizeWithTheStripInDevicePixels)
{
    Start(GetParam());
    ExpectLayoutSize(App->ClientSize(), "as opened");
    EXPECT_TRUE(App->Focused()) << "the window does not hold the keyboard focus";
    ExpectOffset(0, "as opened", true);
    const Image shot = App->Screenshot();
    ExpectTicks(shot, 0, "as opened");
    ASSERT_FALSE(HasFatalFailure());

    ExpectBarAtZero(shot);
}

TEST_P(AtWholeScale, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    Start(GetParam());
    ExpectOffset(0, "as opened", true);
    EXPECT_EQ(App->Close(), std::optional<int>(0));
}

// ---------------------------------------------------------------- drags

class StripDrag : public WaylandTest<std::tuple<double, DragCase>> {};

TEST_P(StripDrag, MovesTheStripByThePointersDevicePixels)
{
    Start(std::get<0>(GetParam()));
    DragStrip(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Drags, StripDrag, ::testing::Combine(kWholeScales, ::testing::ValuesIn(DragCases())),
                         CaseAndScale<DragCase>);
// By odd numbers of device pixels, which a fractional scale cannot carry
// as whole logical units.
INSTANTIATE_TEST_SUITE_P(OneDrag, StripDrag,
                         ::testing::Combine(kFractionalScales,
                                            ::testing::Values(CaseNamed(DragCases(), "LeftBy37ThenBackBy12"))),
                         CaseAndScale<DragCase>);

// The far right bound: the strip's last column stops at the viewport's last
// one, and further strokes leave it there.
TEST_P(AtWholeScale, DragToTheFarEndStopsWithTheStripEndAtTheViewportEdge)
{
    Start(GetParam());
    EXPECT_EQ(DragToFarEnd(0), ViewportWidth() - kStripWidth);
    const Image shot = App->Screenshot();
    for (int y = 0; y < kStripRows; ++y)
        ASSERT_NE(shot.At(ViewportWidth() - 1, y), kViewportColour) << "row " << y;
}

// ---------------------------------------------------------------- scroll bar

class ArrowClick : public WaylandTest<std::tuple<double, ArrowCase>> {};

TEST_P(ArrowClick, MovesTheStripByTheLineStep)
{
    Start(std::get<0>(GetParam()));
    ClickArrows(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, ArrowClick,
                         ::testing::Combine(kWholeScales, ::testing::ValuesIn(ArrowCases())),
                         CaseAndScale<ArrowCase>);

// Keys reach the scroll bar from the start: the window has the keyboard
// focus as it opens.
class KeysOnTheBar : public WaylandTest<std::tuple<double, KeysCase>> {};

TEST_P(KeysOnTheBar, MoveTheStripFromTheStart)
{
    Start(std::get<0>(GetParam()));
    PressKeys(std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, KeysOnTheBar,
                         ::testing::Combine(kWholeScales, ::testing::ValuesIn(KeysCases())),
                         CaseAndScale<KeysCase>);
INSTANTIATE_TEST_SUITE_P(OneKey, KeysOnTheBar,
                         ::testing::Combine(kFractionalScales, ::testing::Values(CaseNamed(KeysCases(), "Right"))),
                         CaseAndScale<KeysCase>);

// The thumb is the toolkit's own: it may move in logical pixels, so the
// travel is a whole number of them at every scale (300 device pixels at
// whole scales, 294 at 1.75).
TEST_P(AtWholeScale, DraggingTheThumbMovesTheStripToMinusThePosition)
{
    Start(GetParam());
    int travel = 300;
    while (!OutputScale(GetParam()).WholeInLogical(travel))
        --travel;
    DragThumb(travel);
}

// ---------------------------------------------------------------- scale change

// The output's scale changing under the open window (the display settings,
// or the window moved to another monitor): the layout follows it; the
// strip, painted once in device pixels, and its offset do not.
TEST_P(AtWholeScale, ScaleChangeWhileOpenRescalesTheLayoutAndKeepsTheStripAndItsOffset)
{
    const double first = GetParam();
    const double other = first == 1 ? 2 : 1;
    Start(first);
    ChangeScales({other, first});
}

INSTANTIATE_TEST_SUITE_P(Wayland, AtScale, kScales,
                         [](const auto& paramInfo) { return ScaleName(paramInfo.param); });
INSTANTIATE_TEST_SUITE_P(Wayland, AtWholeScale, kWholeScales,
                         [](const auto& paramInfo) { return ScaleName(paramInfo.param); });

// Scale changes that start or end at a fractional scale: the first scale is
// the one the program opens at.
struct ScaleJourney {
    const char* Name;
    std::vector<double> Scales;
};

std::ostream& operator<<(std::ostream& out, const ScaleJourney& c)
{
    return out << c.Name;
}

std::vector<double> ScalesOf(const ScaleJourney& journey)
{
    return journey.Scales;
}

class ScaleChange : public WaylandTest<ScaleJourney> {};

TEST_P(ScaleChange, RescalesTheLayoutAndKeepsTheStripAndItsOffset)
{
    const std::vector<double>& scales = GetParam().Scales;
    Start(scales.front());
    ChangeScales({scales.begin() + 1, scales.end()});
}

INSTANTIATE_TEST_SUITE_P(Wayland, ScaleChange,
                         ::testing::Values(ScaleJourney{"Scale1To1_5To1", {1, 1.5, 1}},
                                           ScaleJourney{"Scale1_5To2", {1.5, 2}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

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
