/*
 * Holds three stored layouts and the one form class that can be made from any of them. Use selects
 * a layout, FormClassOf returns the matching row of bindings, and ClassOf builds such a row from
 * the fields that layout fills and the shared handlers. Once a form is loaded, its mouse handlers
 * go through Record, which notes the event and then runs the test's hook. The selection, the
 * record and the hooks are global, so tests call Reset to keep one from affecting the next, and
 * Use has to come before the form is made.
 */
#include "tests/ui/ProbeForm.h"

#include <ostream>
#include <utility>

namespace probe {

std::vector<MouseEvent> MouseEvents;
int Scrolls = 0;
std::function<void()> OnFormCreate;
std::function<void(const MouseEvent&)> OnMouse;

namespace {
Layout Current = Layout::Probe;
}

void Use(Layout row)
{
    Current = row;
}

void Reset()
{
    MouseEvents.clear();
    Scrolls = 0;
    OnFormCreate = nullptr;
    OnMouse = nullptr;
    Current = Layout::Probe;
}

// The names are indexed by the value of What, so they must stay in the order of MouseEvent::Kind.
void PrintTo(const MouseEvent& e, std::ostream* os)
{
    static const char* const kinds[] = {"Down", "Move", "Up"};
    *os << kinds[e.What] << "(" << e.Target << ", button " << e.Button << ", shift " << e.Shift
        << ", " << e.X << ", " << e.Y << ")";
}

namespace {

// Takes the event by value so that it can fill in Target, which the handlers leave empty. The
// sender must be a TComponent, as the cast is unchecked. The event is stored before the hook runs,
// so it stays on record even when the hook throws.
void Record(TObject* sender, MouseEvent event)
{
    event.Target = static_cast<TComponent*>(sender)->Name;
    MouseEvents.push_back(event);
    if (OnMouse)
        OnMouse(event);
}

using ui::Ident;
using ui::IdentSet;

// Positions are relative to the parent, while kPicture is in form coordinates, so Box's corner is
// subtracted: 15 - 10 = 5 and 26 - 20 = 6. Tests reach these nodes by index, so the order of the
// children matters.
const ui::LayoutNode ProbeLayout{
    "Probe",
    "TProbeForm",
    {{"Caption", "Probe"}, {"ClientWidth", 400}, {"ClientHeight", 300}},
    {{"OnCreate", "FormCreate"}},
    {
        {"Box",
         "TPanel",
         {{"Left", kBox.Left},
          {"Top", kBox.Top},
          {"Width", kBox.Width()},
          {"Height", kBox.Height()},
          {"BevelOuter", Ident{"bvNone"}},
          {"Color", 14273736}},
         {{"OnMouseDown", "ProbeMouseDown"},
          {"OnMouseMove", "ProbeMouseMove"},
          {"OnMouseUp", "ProbeMouseUp"}},
         {
             {"Picture",
              "TImage",
              {{"Left", kPicture.Left - kBox.Left},
               {"Top", kPicture.Top - kBox.Top},
               {"Width", kPicture.Width()},
               {"Height", kPicture.Height()}},
              {{"OnMouseDown", "ProbeMouseDown"},
               {"OnMouseMove", "ProbeMouseMove"},
               {"OnMouseUp", "ProbeMouseUp"}},
              {}},
         }},
        {"Bar",
         "TScrollBar",
         {{"Left", kBar.Left},
          {"Top", kBar.Top},
          {"Width", kBar.Width()},
          {"Height", kBar.Height()},
          {"Max", 1000},
          {"SmallChange", 10},
          {"LargeChange", 50}},
         {{"OnScroll", "BarScroll"}},
         {}},
    },
};

// Binds no events, so forms made from it record nothing. Inside covers 80 to 97 within Box, and
// Below covers 180 to 197 on the form itself.
const ui::LayoutNode FocusLayout{
    "FocusForm",
    "TProbeForm",
    {{"ClientWidth", 300}, {"ClientHeight", 200}},
    {},
    {{"Box",
      "TPanel",
      {{"Left", 0}, {"Top", 0}, {"Width", 300}, {"Height", 100}},
      {},
      {{"Inside",
        "TScrollBar",
        {{"Left", 0}, {"Top", 80}, {"Width", 300}, {"Height", 17}},
        {},
        {}}}},
     {"Below", "TScrollBar", {{"Left", 0}, {"Top", 180}, {"Width", 300}, {"Height", 17}}, {}, {}}},
};

// Strip starts out filling Viewport exactly, 991 by 172, and has the same anchors. Bar lacks
// akRight, which is what keeps its width fixed.
const ui::LayoutNode ProgramLayout{
    "ScaleForm",
    "TProbeForm",
    {{"ClientWidth", program::kClientWidth},
     {"ClientHeight", program::kClientHeight},
     {"BorderStyle", Ident{"bsSingle"}}},
    {},
    {
        {"Viewport",
         "TPanel",
         {{"Left", program::kViewport.Left},
          {"Top", program::kViewport.Top},
          {"Width", program::kViewport.Width()},
          {"Height", program::kViewport.Height()},
          {"Anchors", IdentSet{{"akLeft", "akTop", "akRight"}}}},
         {},
         {{"Strip",
           "TPanel",
           {{"Left", 0},
            {"Top", 0},
            {"Width", program::kViewport.Width()},
            {"Height", program::kViewport.Height()},
            {"Anchors", IdentSet{{"akLeft", "akTop", "akRight"}}}},
           {},
           {}}}},
        {"Bar",
         "TScrollBar",
         {{"Left", program::kBar.Left},
          {"Top", program::kBar.Top},
          {"Width", program::kBar.Width()},
          {"Height", program::kBar.Height()},
          {"Anchors", IdentSet{{"akLeft", "akTop"}}}},
         {},
         {}},
    },
};

}  // namespace

// The results are constants at namespace scope, so their addresses stay valid for as long as the
// program runs. A value outside the enumeration gets the Probe layout.
const ui::LayoutNode& LayoutOf(Layout row)
{
    switch (row) {
    case Layout::Probe: return ProbeLayout;
    case Layout::Focus: return FocusLayout;
    case Layout::Program: return ProgramLayout;
    }
    return ProbeLayout;
}

// Lists only the fields whose components the chosen layout contains, because loading fails for a
// bound field that has no component. The form's other component pointers stay null. The handlers
// are the same for each row, whether or not its layout names them.
ui::FormClass<TProbeForm> ClassOf(Layout row, const ui::LayoutNode* layout)
{
    using Fields = std::vector<ui::FieldBinding<TProbeForm>>;
    Fields fields;
    switch (row) {
    case Layout::Probe:
        fields = {{"Box", &TProbeForm::Box},
                  {"Picture", &TProbeForm::Picture},
                  {"Bar", &TProbeForm::Bar}};
        break;
    case Layout::Focus:
        fields = {{"Box", &TProbeForm::Box},
                  {"Inside", &TProbeForm::Inside},
                  {"Below", &TProbeForm::Below}};
        break;
    case Layout::Program:
        fields = {{"Viewport", &TProbeForm::Viewport},
                  {"Strip", &TProbeForm::Strip},
                  {"Bar", &TProbeForm::Bar}};
        break;
    }
    return {
        "TProbeForm",
        layout,
        std::move(fields),
        {
            {"FormCreate", &TProbeForm::FormCreate},
            {"ProbeMouseDown", &TProbeForm::ProbeMouseDown},
            {"ProbeMouseMove", &TProbeForm::ProbeMouseMove},
            {"ProbeMouseUp", &TProbeForm::ProbeMouseUp},
            {"BarScroll", &TProbeForm::BarScroll},
        },
    };
}

}  // namespace probe

void TProbeForm::FormCreate(TObject*)
{
    if (probe::OnFormCreate)
        probe::OnFormCreate();
}

void TProbeForm::ProbeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y)
{
    probe::Record(Sender, {probe::MouseEvent::Down, {}, Button, Shift, X, Y});
}

// A move has no button of its own, so mbLeft fills the place and expected events must carry it
// too.
void TProbeForm::ProbeMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    probe::Record(Sender, {probe::MouseEvent::Move, {}, mbLeft, Shift, X, Y});
}

void TProbeForm::ProbeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    probe::Record(Sender, {probe::MouseEvent::Up, {}, Button, Shift, X, Y});
}

// Counts the call and leaves the position as it came.
void TProbeForm::BarScroll(TObject*, TScrollCode, int&)
{
    ++probe::Scrolls;
}

template <> const ui::FormClass<TProbeForm>& ui::FormClassOf<TProbeForm>()
{
    using probe::Layout;
    // The order must match the Layout enumeration, whose value is the index below: Probe 0, Focus
    // 1, Program 2. The rows are built once, on the first call, and a later Use changes only which
    // one is returned.
    static const FormClass<TProbeForm> rows[] = {
        probe::ClassOf(Layout::Probe, &probe::LayoutOf(Layout::Probe)),
        probe::ClassOf(Layout::Focus, &probe::LayoutOf(Layout::Focus)),
        probe::ClassOf(Layout::Program, &probe::LayoutOf(Layout::Program)),
    };
    return rows[static_cast<int>(probe::Current)];
}
