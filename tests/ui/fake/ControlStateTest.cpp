// A control's visibility and cursor, set by the program: the form repaints
// what changed and tells its window the cursor now due, as it does for a
// colour. Against the tests' own window (tests/ui/fake), which records what
// it is asked.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/fake/FakeBackend.h"
#include "ui/Driver.h"
#include "ui/Forms.h"

class TFocusForm : public TForm {
public:
    using TForm::TForm;
    TPanel* Box = nullptr;
    TScrollBar* Inside = nullptr;
    TScrollBar* Below = nullptr;
};

class TStateForm : public TForm {
public:
    using TForm::TForm;
    TPanel* Box = nullptr;
    TPanel* Inner = nullptr;
};

namespace {

// Box at (10, 10) in the form, Inner at (10, 10) in Box: (20, 20) to (70, 70)
// in the form.
const ui::LayoutNode Layout{
    "StateForm",
    "TStateForm",
    {{"ClientWidth", 300}, {"ClientHeight", 200}},
    {},
    {{"Box",
      "TPanel",
      {{"Left", 10}, {"Top", 10}, {"Width", 100}, {"Height", 100}},
      {},
      {{"Inner", "TPanel", {{"Left", 10}, {"Top", 10}, {"Width", 50}, {"Height", 50}}, {}, {}}}}},
};

constexpr TRect kInner{20, 20, 70, 70};

class ControlState : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::TheScreen = {};
        Application->CreateForm(Form);
        Form->HandleMouseMove(0, 30, 30);  // over Inner
        fake::TakeInvalidated();
        fake::TakeCursors();
    }
    void TearDown() override
    {
        EXPECT_EQ(fake::TakeErrorBoxMessages(), std::vector<std::string>{});
        Application->Shutdown();
    }

    TStateForm* Form = nullptr;
};

struct Change {
    const char* What;
    std::function<void(TStateForm&)> Do;
    std::vector<TRect> Repainted;
    std::vector<TCursor> Cursors;  // what the window is told, in order
};

TEST_F(ControlState, EachChangeRepaintsWhatItChangedAndUpdatesTheCursorDue)
{
    const std::vector<Change> changes{
        {"hiding Inner", [](TStateForm& f) { f.Inner->SetVisible(false); }, {kInner}, {}},
        {"hiding it again", [](TStateForm& f) { f.Inner->SetVisible(false); }, {}, {}},
        {"a cursor on Box, now under the pointer",
         [](TStateForm& f) { f.Box->SetCursor(crSizeWE); }, {}, {crSizeWE}},
        {"showing Inner, which defers to Box's cursor",
         [](TStateForm& f) { f.Inner->SetVisible(true); }, {kInner}, {}},
        {"a cursor on Inner", [](TStateForm& f) { f.Inner->SetCursor(crArrow); }, {}, {crArrow}},
        {"the same cursor again", [](TStateForm& f) { f.Inner->SetCursor(crArrow); }, {}, {}},
        {"hiding Inner: Box's cursor is due", [](TStateForm& f) { f.Inner->SetVisible(false); },
         {kInner}, {crSizeWE}},
        {"a cursor on a hidden control", [](TStateForm& f) { f.Inner->SetCursor(crDefault); }, {}, {}},
        {"Box's cursor back to the default",
         [](TStateForm& f) { f.Box->SetCursor(crDefault); }, {}, {crDefault}},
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
    Form->Inner->SetCursor(crArrow);
    Form->Box->SetCursor(crSizeWE);
    EXPECT_EQ(Form->CursorAt(30, 30), crArrow);
    Form->Inner->SetVisible(false);
    EXPECT_EQ(Form->CursorAt(30, 30), crSizeWE);
    EXPECT_FALSE(Form->Inner->Visible());
    EXPECT_EQ(Form->Inner->Cursor(), crArrow);
}

// The focus: a scroll bar inside a panel, made first, and one below it.
const ui::LayoutNode FocusLayout{
    "FocusForm",
    "TFocusForm",
    {{"ClientWidth", 300}, {"ClientHeight", 200}},
    {},
    {{"Box",
      "TPanel",
      {{"Left", 0}, {"Top", 0}, {"Width", 300}, {"Height", 100}},
      {},
      {{"Inside", "TScrollBar", {{"Left", 0}, {"Top", 80}, {"Width", 300}, {"Height", 17}}, {}, {}}}},
     {"Below", "TScrollBar", {{"Left", 0}, {"Top", 180}, {"Width", 300}, {"Height", 17}}, {}, {}}},
};

struct FocusCase {
    const char* What;
    std::function<void(TFocusForm&)> BeforeShow;  // may be empty
    TScrollBar* TFocusForm::*Active;              // null: none
};

TEST(ActiveControl, IsTheFirstThatCanTakeTheFocusUnlessSetAndTheWindowIsTold)
{
    const std::vector<FocusCase> cases{
        {"nothing set: the first made, inside its panel", {}, &TFocusForm::Inside},
        {"the first hidden: the next", [](TFocusForm& f) { f.Inside->SetVisible(false); }, &TFocusForm::Below},
        {"set before", [](TFocusForm& f) { f.SetActiveControl(f.Below); }, &TFocusForm::Below},
        {"none can take it",
         [](TFocusForm& f) {
             f.Inside->SetVisible(false);
             f.Below->SetVisible(false);
         },
         nullptr},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.What);
        fake::TheScreen = {};
        TFocusForm* form = nullptr;
        Application->CreateForm(form);
        if (c.BeforeShow)
            c.BeforeShow(*form);
        EXPECT_EQ(fake::TakeFocusedControls(), std::vector<ui::ScrollBarPeer*>{}) << "told before shown";
        form->Show();
        TScrollBar* active = c.Active != nullptr ? form->*c.Active : nullptr;
        EXPECT_EQ(form->ActiveControl(), active);
        EXPECT_EQ(fake::TakeFocusedControls(),
                  std::vector<ui::ScrollBarPeer*>{active != nullptr ? active->Peer() : nullptr});
        // Once shown, a new active control is told at once.
        form->Below->SetVisible(true);
        form->SetActiveControl(form->Below);
        EXPECT_EQ(fake::TakeFocusedControls(), std::vector<ui::ScrollBarPeer*>{form->Below->Peer()});
        EXPECT_EQ(fake::TakeErrorBoxMessages(), std::vector<std::string>{});
        Application->Shutdown();
        fake::TakeFocusedControls();
    }
}

}  // namespace

template <>
const ui::FormClass<TFocusForm>& ui::FormClassOf<TFocusForm>()
{
    static const FormClass<TFocusForm> cls{
        "TFocusForm",
        &FocusLayout,
        {{"Box", &TFocusForm::Box}, {"Inside", &TFocusForm::Inside}, {"Below", &TFocusForm::Below}},
        {}};
    return cls;
}

template <>
const ui::FormClass<TStateForm>& ui::FormClassOf<TStateForm>()
{
    static const FormClass<TStateForm> cls{
        "TStateForm", &Layout, {{"Box", &TStateForm::Box}, {"Inner", &TStateForm::Inner}}, {}};
    return cls;
}
