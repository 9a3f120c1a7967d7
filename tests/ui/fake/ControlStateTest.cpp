// A control's visibility and cursor, set by the program: the form repaints
// what changed and tells its window the cursor now due, as it does for a
// colour. Against the tests' own window (tests/ui/fake), which records what
// it is asked.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/fake/FakeBackend.h"
#include "ui/Driver.h"
#include "ui/Forms.h"

namespace {

// The pointer over Picture, inside Box.
constexpr TRect kPicture = probe::kPicture;

class ControlState : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::TheScreen = {};
        probe::Reset();
        Application->CreateForm(Form);
        Form->HandleMouseMove(0, 30, 30);  // over Picture
        fake::TakeInvalidated();
        fake::TakeCursors();
    }
    void TearDown() override
    {
        EXPECT_EQ(fake::TakeErrorBoxMessages(), std::vector<std::string>{});
        Application->Shutdown();
        probe::Reset();
    }

    TProbeForm* Form = nullptr;
};

struct Change {
    const char* What;
    std::function<void(TProbeForm&)> Do;
    std::vector<TRect> Repainted;
    std::vector<TCursor> Cursors;  // what the window is told, in order
};

TEST_F(ControlState, EachChangeRepaintsWhatItChangedAndUpdatesTheCursorDue)
{
    const std::vector<Change> changes{
        {"hiding Picture", [](TProbeForm& f) { f.Picture->SetVisible(false); }, {kPicture}, {}},
        {"hiding it again", [](TProbeForm& f) { f.Picture->SetVisible(false); }, {}, {}},
        {"a cursor on Box, now under the pointer",
         [](TProbeForm& f) { f.Box->SetCursor(crSizeWE); },
         {},
         {crSizeWE}},
        {"showing Picture, which defers to Box's cursor",
         [](TProbeForm& f) { f.Picture->SetVisible(true); },
         {kPicture},
         {}},
        {"a cursor on Picture",
         [](TProbeForm& f) { f.Picture->SetCursor(crArrow); },
         {},
         {crArrow}},
        {"the same cursor again", [](TProbeForm& f) { f.Picture->SetCursor(crArrow); }, {}, {}},
        {"hiding Picture: Box's cursor is due",
         [](TProbeForm& f) { f.Picture->SetVisible(false); },
         {kPicture},
         {crSizeWE}},
        {"a cursor on a hidden control",
         [](TProbeForm& f) { f.Picture->SetCursor(crDefault); },
         {},
         {}},
        {"Box's cursor back to the default",
         [](TProbeForm& f) { f.Box->SetCursor(crDefault); },
         {},
         {crDefault}},
    };
    // In order: each starts where the one before left the form.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.What);
        c.Do(*Form);
        EXPECT_EQ(fake::TakeInvalidated(), c.Repainted);
        EXPECT_EQ(fake::TakeCursors(), c.Cursors);
    }
    EXPECT_EQ(Form->CursorAt(30, 30), crDefault);
}

TEST_F(ControlState, AHiddenControlTakesNoMouse)
{
    Form->Picture->SetCursor(crArrow);
    Form->Box->SetCursor(crSizeWE);
    EXPECT_EQ(Form->CursorAt(30, 30), crArrow);
    Form->Picture->SetVisible(false);
    EXPECT_EQ(Form->CursorAt(30, 30), crSizeWE);
    EXPECT_FALSE(Form->Picture->Visible());
    EXPECT_EQ(Form->Picture->Cursor(), crArrow);
}

// The focus: the Focus layout's scroll bar inside a panel, made first, and
// the one below it.
struct FocusCase {
    const char* What;
    std::function<void(TProbeForm&)> BeforeShow;  // may be empty
    TScrollBar* TProbeForm::*Active;              // null: none
};

TEST(ActiveControl, IsTheFirstThatCanTakeTheFocusUnlessSetAndTheWindowIsTold)
{
    const std::vector<FocusCase> cases{
        {"nothing set: the first made, inside its panel", {}, &TProbeForm::Inside},
        {"the first hidden: the next", [](TProbeForm& f) { f.Inside->SetVisible(false); },
         &TProbeForm::Below},
        {"set before", [](TProbeForm& f) { f.SetActiveControl(f.Below); }, &TProbeForm::Below},
        {"none can take it",
         [](TProbeForm& f) {
             f.Inside->SetVisible(false);
             f.Below->SetVisible(false);
         },
         nullptr},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.What);
        fake::TheScreen = {};
        probe::Use(probe::Layout::Focus);
        TProbeForm* form = nullptr;
        Application->CreateForm(form);
        if (c.BeforeShow)
            c.BeforeShow(*form);
        EXPECT_EQ(fake::TakeFocusedControls(), std::vector<ui::ScrollBarPeer*>{})
            << "told before shown";
        form->Show();
        TScrollBar* active = c.Active != nullptr ? form->*c.Active : nullptr;
        EXPECT_EQ(form->ActiveControl(), active);
        EXPECT_EQ(fake::TakeFocusedControls(),
                  std::vector<ui::ScrollBarPeer*>{active != nullptr ? active->Peer() : nullptr});
        // Once shown, a new active control is told at once.
        form->Below->SetVisible(true);
        form->SetActiveControl(form->Below);
        EXPECT_EQ(fake::TakeFocusedControls(),
                  std::vector<ui::ScrollBarPeer*>{form->Below->Peer()});
        EXPECT_EQ(fake::TakeErrorBoxMessages(), std::vector<std::string>{});
        Application->Shutdown();
        probe::Reset();
        fake::TakeFocusedControls();
    }
}

}  // namespace
