// One scroll step, one write: TScrollBar decides the position and tells its
// native control once, after the handler, whatever the handler did on the
// way. Against the tests' own scroll bar (tests/ui/fake), which records every
// position it is told.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/fake/FakeBackend.h"
#include "ui/Forms.h"

namespace {

struct StepCase {
    const char* Name;
    TScrollCode Code;
    int From;
    int TrackPos;
    // What the handler does besides the form's own; may be empty.
    std::function<void(TScrollBar&, int& pos)> Handler;
    int To;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ScrollStep : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override
    {
        fake::TheScreen = {};
        probe::Reset();
        Application->CreateForm(Form);
        // Min 0, Max 1000, SmallChange 10, LargeChange 50.
        Form->Bar->SetPosition(GetParam().From);
        fake::TakeScrollBarPositions();
    }
    void TearDown() override
    {
        fake::TakeErrorBoxMessages();
        Application->Shutdown();
        probe::Reset();
    }

    TProbeForm* Form = nullptr;
};

TEST_P(ScrollStep, TellsTheNativeBarThePositionItSettledOnOnce)
{
    const StepCase& c = GetParam();
    if (c.Handler) {
        Form->Bar->OnScroll = [this, &c](TObject*, TScrollCode, int& pos) {
            c.Handler(*Form->Bar, pos);
        };
    }
    Form->Bar->Scroll(c.Code, c.TrackPos);
    EXPECT_EQ(Form->Bar->Position(), c.To);
    EXPECT_EQ(fake::TakeScrollBarPositions(), std::vector<int>{c.To});
}

void SetsTheBarItself(TScrollBar& bar, int& pos)
{
    bar.SetPosition(pos + 5);
}

void Throws(TScrollBar&, int&)
{
    throw std::runtime_error("scroll failed");
}

INSTANTIATE_TEST_SUITE_P(
    Fake, ScrollStep,
    ::testing::Values(StepCase{"LineDown", scLineDown, 500, 0, {}, 510},
                      StepCase{"LineUpAtMin", scLineUp, 0, 0, {}, 0},
                      StepCase{"PageUp", scPageUp, 500, 0, {}, 450},
                      StepCase{"PageDownClamps", scPageDown, 980, 0, {}, 1000},
                      StepCase{"Track", scTrack, 500, 120, {}, 120},
                      StepCase{"Position", scPosition, 500, 730, {}, 730},
                      StepCase{"Top", scTop, 500, 0, {}, 0},
                      StepCase{"Bottom", scBottom, 500, 0, {}, 1000},
                      // The native control may have moved its own thumb: it
                      // is told even where the position stays.
                      StepCase{"EndScroll", scEndScroll, 500, 0, {}, 500},
                      // The handler's own setting is overruled by ScrollPos,
                      // and never reaches the native bar.
                      StepCase{"HandlerSetsTheBar", scLineDown, 500, 0, SetsTheBarItself, 510},
                      StepCase{"HandlerSetsTheBarAtTheEnd", scEndScroll, 500, 0, SetsTheBarItself,
                               500},
                      StepCase{"HandlerChangesScrollPos", scPageDown, 500, 0,
                               [](TScrollBar&, int& pos) { pos = 123; }, 123},
                      // A failed step leaves the position, and the native
                      // thumb is put back there.
                      StepCase{"HandlerThrows", scTrack, 500, 900, Throws, 500}),
    [](const ::testing::TestParamInfo<StepCase>& paramInfo) { return paramInfo.param.Name; });

}  // namespace
