/*
 * Builds a small form from a layout held in code, a panel with an image in it and a scroll bar,
 * and keeps a record of the mouse events its handlers receive. The layout names handlers as text,
 * and the form class at the end maps those names to members. Each mouse handler passes its
 * arguments to Record, which stores the event and then calls the OnMouse hook. The record and the
 * hooks are globals shared by all instances, so a test should call Reset before it makes a form.
 */
#include "tests/ui/ProbeForm.h"

#include <ostream>

namespace probe {

std::vector<MouseEvent> MouseEvents;
std::function<void()> OnFormCreate;
std::function<void(const MouseEvent&)> OnMouse;

void Reset()
{
    MouseEvents.clear();
    OnFormCreate = nullptr;
    OnMouse = nullptr;
}

void PrintTo(const MouseEvent& e, std::ostream* os)
{
    // Indexed by the event kind, so the order must match the values of Down, Move and Up.
    static const char* const kinds[] = {"Down", "Move", "Up"};
    *os << kinds[e.What] << "(" << e.Target << ", button " << e.Button << ", shift " << e.Shift
        << ", " << e.X << ", " << e.Y << ")";
}

namespace {

// The sender must be a TComponent, as the cast is unchecked. The handlers leave Target empty and
// its name is filled in here.
void Record(TObject* sender, MouseEvent event)
{
    event.Target = static_cast<TComponent*>(sender)->Name;
    // Stored before the hook runs, so an event whose hook throws is still on record.
    MouseEvents.push_back(event);
    if (OnMouse)
        OnMouse(event);
}

using ui::Ident;
using ui::IdentSet;

// Positions are relative to the parent, while the constants are in form coordinates; the picture's
// Left is therefore 15 - 10 = 5.
const ui::LayoutNode Layout{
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

}  // namespace
}  // namespace probe

void TProbeForm::FormCreate(TObject*)
{
    if (probe::OnFormCreate)
        probe::OnFormCreate();
}

void TProbeForm::ProbeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    probe::Record(Sender, {probe::MouseEvent::Down, {}, Button, Shift, X, Y});
}

void TProbeForm::ProbeMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    // A move has no button, so mbLeft is a filler that expected events must repeat.
    probe::Record(Sender, {probe::MouseEvent::Move, {}, mbLeft, Shift, X, Y});
}

void TProbeForm::ProbeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    probe::Record(Sender, {probe::MouseEvent::Up, {}, Button, Shift, X, Y});
}

// Empty, but the layout names it, so it must exist; tests assign their own OnScroll.
void TProbeForm::BarScroll(TObject*, TScrollCode, int&) {}

template <>
const ui::FormClass<TProbeForm>& ui::FormClassOf<TProbeForm>()
{
    // Static because a reference to it is returned.
    static const FormClass<TProbeForm> cls{
        "TProbeForm",
        &probe::Layout,
        {{"Box", &TProbeForm::Box}, {"Picture", &TProbeForm::Picture}, {"Bar", &TProbeForm::Bar}},
        {
            {"FormCreate", &TProbeForm::FormCreate},
            {"ProbeMouseDown", &TProbeForm::ProbeMouseDown},
            {"ProbeMouseMove", &TProbeForm::ProbeMouseMove},
            {"ProbeMouseUp", &TProbeForm::ProbeMouseUp},
            {"BarScroll", &TProbeForm::BarScroll},
        },
    };
    return cls;
}
