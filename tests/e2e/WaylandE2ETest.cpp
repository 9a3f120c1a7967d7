// The Linux program end to end on Wayland: a private headless sway, input
// from one virtual pointer and keyboard, the window's pixels read back with
// grim and compared exactly with the reference rendering of the strip. Every
// scenario runs at output scale 1 and 2; at 1.25, 1.5 and 1.75, where the Qt
// in use takes fractional scales, what a scale can break: the mapping
// between logical and device pixels, which the opening picture, one drag
// and one key show. At scale 2 the layout is the 192-DPI one (at 1.5 the
// 144-DPI one) and the strip stays in device pixels, so a drag of N device
// pixels pans N and the ticks are one device pixel wide, 10 apart.
// The window's frame is tried on KWin (KDE Plasma's compositor) and
// mutter (GNOME's): opening, a drag of its edge and corner, maximize and
// restore, minimize (KWin), a drag of the strip, keys and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/StripScenario.h"
#include "tests/e2e/harness/OutputScale.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/WaylandInput.h"
#include "tests/e2e/harness/WaylandScreen.h"
#include "tests/e2e/harness/WaylandSession.h"

namespace e2e {
namespace {

std::string InputClientPath;
std::string KWinCapturePath;
std::string MutterRemotePath;

class OnWayland : public StripScenario {
protected:
    void Start(double scale, CompositorKind kind = CompositorKind::Sway,
               const std::vector<std::string>& environment = {})
    {
        Layout.Dpi = OutputScale(scale).Dpi();
        CompositorOptions options;
        options.Kind = kind;
        options.Scale = scale;
        options.ScreenshotProgram = KWinCapturePath;
        Sway = std::make_unique<Compositor>(options);
        // Where the harness cannot read the pixels, nothing is started: the
        // scenario is skipped (DesktopTest).
        if (!Sway->WhyNoPixels().empty())
            return;
        // The devices exist before the program binds the seat.
        Input = std::make_unique<VirtualInput>(
            *Sway, kind == CompositorKind::Mutter ? MutterRemotePath : InputClientPath);
        // The strip is the same picture at every scale, fractional ones
        // included: one reference serves them all.
        Ref = &WaylandReference(*Sway, CurrentTarget());
        App =
            std::make_unique<WaylandSession>(*Sway, *Input, CurrentTarget(), "ruler", environment);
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
        const auto logical = [&](int device) {
            return static_cast<int>(std::lround(device / scale.Factor()));
        };
        EXPECT_EQ(App->LogicalSize(), (Point{logical(layout.X), logical(layout.Y)}))
            << "the logical size asked for " << at;
        if (scale.Whole()) {
            EXPECT_EQ(size, layout) << "client area " << at;
        } else {
            EXPECT_LE(std::abs(size.X - layout.X), 1)
                << "client width " << at << " for " << layout.X;
            EXPECT_LE(std::abs(size.Y - layout.Y), 1)
                << "client height " << at << " for " << layout.Y;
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
        if (status == 0 &&
            std::regex_search(said, version, std::regex(R"(\(Qt ((\d+)\.(\d+)\.\d+)\))"))) {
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

template <typename Case> std::vector<double> ScalesOf(const std::tuple<double, Case>& param)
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
        ASSERT_FALSE(qt.Version.empty())
            << "the program does not say which Qt it runs with (--version)";
        for (const double scale : ScalesOf(this->GetParam()))
            if (!OutputScale(scale).Whole() && !qt.TakesFractionalScales())
                GTEST_SKIP()
                    << "output scale " << OutputScale(scale).Text() << ": Qt " << qt.Version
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
template <typename Case> Case CaseNamed(const std::vector<Case>& cases, const std::string& name)
{
    const auto found =
        std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.Name == name; });
    if (found == cases.end())
        throw std::logic_error("no case " + name);
    return *found;
}

// A table's case at a scale: "LeftBy100_Scale2", "LeftBy100_Scale1_5".
template <typename Case>
std::string CaseAndScale(const ::testing::TestParamInfo<std::tuple<double, Case>>& paramInfo)
{
    return std::string(std::get<1>(paramInfo.param).Name) + "_" +
           ScaleName(std::get<0>(paramInfo.param));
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

INSTANTIATE_TEST_SUITE_P(Drags, StripDrag,
                         ::testing::Combine(kWholeScales, ::testing::ValuesIn(DragCases())),
                         CaseAndScale<DragCase>);
// By odd numbers of device pixels, which a fractional scale cannot carry
// as whole logical units.
INSTANTIATE_TEST_SUITE_P(OneDrag, StripDrag,
                         ::testing::Combine(kFractionalScales,
                                            ::testing::Values(CaseNamed(DragCases(),
                                                                        "LeftBy37ThenBackBy12"))),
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
                         ::testing::Combine(kFractionalScales,
                                            ::testing::Values(CaseNamed(KeysCases(), "Right"))),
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

// ---------------------------------------------------------------- desktops

// The window under the compositors of the desktops most users have, at
// scale 1: KWin (KDE Plasma), which draws the window's frame itself, and
// mutter (GNOME), which offers Wayland clients no frames, so that Qt draws
// the window's own.
std::string DesktopName(CompositorKind kind)
{
    return kind == CompositorKind::KWin ? "KWin" : "Mutter";
}

const auto kDesktops = ::testing::Values(CompositorKind::KWin, CompositorKind::Mutter);

// Each scenario starts on its compositor as it sets up; where that one
// cannot show the harness its pixels, the scenario is skipped, saying why.
template <typename Param>
class DesktopTest : public OnWayland, public ::testing::WithParamInterface<Param> {
protected:
    virtual CompositorKind Desktop() const = 0;
    virtual std::vector<std::string> Environment() const { return {}; }

    void SetUp() override
    {
        OnWayland::Start(1, Desktop(), Environment());
        const std::string missing = Sway->WhyNoPixels();
        if (!missing.empty())
            GTEST_SKIP() << missing;
    }

    Point LayoutSize() const { return {Layout.ClientWidth(), Layout.ClientHeight()}; }
};

class OnDesktop : public DesktopTest<CompositorKind> {
protected:
    CompositorKind Desktop() const override { return GetParam(); }
};

TEST_P(OnDesktop, OpensAtTheDesignedSizeWithTheStrip)
{
    EXPECT_EQ(App->ClientSize(), LayoutSize());
    // KWin tells the window's title (mutter's is the program's own drawing).
    if (GetParam() == CompositorKind::KWin) {
        EXPECT_EQ(App->Now().Title, "Form1");
        EXPECT_TRUE(App->Focused()) << "the window does not hold the keyboard focus";
    }
    ExpectOffset(0, "as opened", true);
    const Image shot = App->Screenshot();
    ExpectTicks(shot, 0, "as opened");
    ASSERT_FALSE(HasFatalFailure());
    ExpectBarAtZero(shot);
}

// Maximized by the compositor's own means (KWin's scripting, mutter's
// Super+Up), the viewport takes the whole gain in width, the margin right of
// it moves out, the scroll bar keeps its size and place; restored, the
// window has its designed size again and the strip its offset.
TEST_P(OnDesktop, MaximizeWidensTheViewportAndRestoreIsExact)
{
    const Image bar = BarOf(App->Settle());

    const Point maximized = App->SetMaximized(true);
    ASSERT_GT(maximized.X, Layout.ClientWidth()) << "the compositor did not maximize the window";
    const int wide = ExpectMaximizedAtZero(maximized.X, bar);
    // The strip is dragged across the wider viewport.
    Stroke(wide - 100, kGrabRow, wide - 600);
    ExpectOffset(-500, "a drag while maximized");

    EXPECT_EQ(App->SetMaximized(false), LayoutSize());
    EXPECT_EQ(App->Now().Size, LayoutSize());
    EXPECT_EQ(ViewportWidth(), Layout.ViewportWidth());
    ExpectOffset(-500, "restored", true);
    const Image restored = App->Screenshot();
    EXPECT_EQ(BarOf(restored), bar) << Keep(restored, "restored");
}

TEST_P(OnDesktop, ADragMovesTheStripByThePointersPixels)
{
    DragStrip(DragCases().front());
}

// Keys reach the scroll bar from the start: the window has the keyboard
// focus as it opens.
TEST_P(OnDesktop, KeysMoveTheStripFromTheStart)
{
    const auto& cases = KeysCases();
    PressKeys(*std::find_if(cases.begin(), cases.end(), [](const KeysCase& c) {
        return std::string(c.Name) == "PageDownTwicePageUp";
    }));
}

// Closed by the compositor (KWin's close, mutter's Alt+F4).
TEST_P(OnDesktop, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    ExpectOffset(0, "as opened", true);
    EXPECT_EQ(App->Close(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop, kDesktops,
                         [](const auto& paramInfo) { return DesktopName(paramInfo.param); });

// A press on the frame's right edge or its corner, dragged away: KWin's
// resize zone lies just outside the content (Breeze draws no side or bottom
// border), the border Qt draws on mutter is 3 pixels wide.
struct FrameDragCase {
    const char* Name;
    Point Press;  // from the content's bottom-right corner, device pixels
    Point By;
};

std::ostream& operator<<(std::ostream& out, const FrameDragCase& c)
{
    return out << c.Name;
}

// The sizes the compositor offered the window (xdg_toplevel.configure, as
// the program's Wayland log shows them); none of 0, which leaves the size to
// the window.
std::set<std::pair<int, int>> OfferedSizes(const std::string& log)
{
    std::set<std::pair<int, int>> sizes;
    // "xdg_toplevel@28.configure(994, 195, ...": "#28" since libwayland 1.23.
    const std::regex configure(R"(xdg_toplevel[@#]\d+\.configure\((\d+), (\d+),)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), configure);
         it != std::sregex_iterator(); ++it)
        if (std::stoi((*it)[1]) > 0 && std::stoi((*it)[2]) > 0)
            sizes.emplace(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return sizes;
}

// With the program's Wayland log, which shows what the compositor offers.
class FrameDrag : public DesktopTest<std::tuple<CompositorKind, FrameDragCase>> {
protected:
    CompositorKind Desktop() const override { return std::get<0>(GetParam()); }
    std::vector<std::string> Environment() const override { return {"WAYLAND_DEBUG=client"}; }
};

// The compositor takes the press as a resize and offers the window other
// sizes as the pointer moves; the window keeps its size, and the picture of
// it and around it stays the same throughout, not only once the button is
// up.
TEST_P(FrameDrag, NeverChangesTheWindowsSize)
{
    const FrameDragCase& c = std::get<1>(GetParam());
    const Point size = App->ClientSize();
    // The content and what lies right of it and below, where a frame that
    // grew would show; not the title bar, which mutter's resize grab
    // (taking the keyboard) shows inactive meanwhile.
    const Point around{-40, 0};
    const Point aroundSize{size.X + 200, size.Y + 100};
    const auto surroundings = [&] {
        App->Settle();
        const Point origin = App->ClientOrigin();
        return Capture(*Sway, {origin.X + around.X, origin.Y + around.Y}, aroundSize);
    };
    const Image before = surroundings();
    const std::size_t offeredBefore = OfferedSizes(App->Output()).size();
    const Point press{size.X + c.Press.X, size.Y + c.Press.Y};
    App->MoveTo(press.X, press.Y);
    App->Press();
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        App->MoveTo(press.X + c.By.X * step / kSteps, press.Y + c.By.Y * step / kSteps);
        const Image during = surroundings();
        EXPECT_EQ(App->Now().Size, size) << "during the drag, step " << step;
        EXPECT_TRUE(during == before) << "the picture changed during the drag, step " << step
                                      << ": " << Keep(during, "frame-drag");
    }
    App->Release();
    EXPECT_GT(OfferedSizes(App->Output()).size(), offeredBefore)
        << "the compositor offered no other size: the press was not on its resize zone";
    const Image after = surroundings();
    EXPECT_EQ(App->Now().Size, size) << "after the drag";
    EXPECT_TRUE(after == before) << "the picture changed after the drag: "
                                 << Keep(after, "after-frame-drag");
    ExpectOffset(0, "after the drag", true);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FrameDrag,
    ::testing::Combine(kDesktops,
                       ::testing::Values(FrameDragCase{"RightEdgeBy100", {1, -100}, {100, 0}},
                                         FrameDragCase{"CornerBy100And60", {1, 1}, {100, 60}},
                                         FrameDragCase{"RightEdgeInBy100", {1, -100}, {-100, 0}})),
    [](const auto& paramInfo) {
        return std::string(std::get<1>(paramInfo.param).Name) + "_" +
               DesktopName(std::get<0>(paramInfo.param));
    });

// Minimized and shown again through KWin's scripting (mutter, without GNOME
// Shell, has nothing that shows a minimized window again).
class OnKWin : public DesktopTest<CompositorKind> {
protected:
    CompositorKind Desktop() const override { return CompositorKind::KWin; }
};

TEST_F(OnKWin, MinimizedAndShownAgainTheWindowKeepsItsSizeAndStrip)
{
    Stroke(600, kGrabRow, 300);
    ExpectOffset(-300, "before minimizing");
    App->SetMinimized(true);
    App->SetMinimized(false);
    EXPECT_EQ(App->Now().Size, LayoutSize());
    ExpectOffset(-300, "shown again", true);
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv)
{
    // --input-client=PATH: the virtual pointer and keyboard client;
    // --kwin-capture=PATH: what reads KWin's screenshots; --mutter-remote=PATH:
    // mutter's pointer, keyboard and screen cast.
    return e2e::RunScenarios(argc, argv,
                             {{"--input-client=", &e2e::InputClientPath},
                              {"--kwin-capture=", &e2e::KWinCapturePath},
                              {"--mutter-remote=", &e2e::MutterRemotePath}});
}
