// A small form of the tests' own, with a stored layout like the program's:
// a panel `Box` holding an image `Picture`, and a scroll bar `Bar`. Its
// handlers record what reaches them and then run a hook the test sets, which
// may throw. The few other layouts the layer's tests need are rows of the
// same form (probe::Layout).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Forms.h"

class TProbeForm : public TForm {
public:
    using TForm::TForm;

    TPanel* Box = nullptr;
    TImage* Picture = nullptr;
    TScrollBar* Bar = nullptr;
    // The focus row's.
    TScrollBar* Inside = nullptr;
    TScrollBar* Below = nullptr;
    // The program row's.
    TPanel* Viewport = nullptr;
    TPanel* Strip = nullptr;

    void FormCreate(TObject* Sender);
    void ProbeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ProbeMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ProbeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
};

namespace probe {

// The stored layouts a probe form is made from:
// - Probe: Box holding Picture, and Bar, at the places below; the handlers
//   bound to their mouse events, Bar's scroll and the form's creation;
// - Focus: Box holding the scroll bar Inside, made first, and Below it;
// - Program: the program's geometry (probe::program), Viewport holding
//   Strip, both anchored left and right, and Bar, which keeps its size.
enum class Layout { Probe, Focus, Program };

// The layout the forms made from now on load (Probe until told otherwise).
void Use(Layout row);
const ui::LayoutNode& LayoutOf(Layout row);
// A row's fields and every handler, bound to `layout`: the row's own, or a
// copy of it changed by the test.
ui::FormClass<TProbeForm> ClassOf(Layout row, const ui::LayoutNode* layout);

// Client-area geometry of the Probe layout, in 96-DPI pixels.
constexpr TRect kBox{10, 20, 310, 170};
constexpr TRect kPicture{15, 26, 215, 126};  // at 5, 6 inside Box
constexpr TRect kBar{10, 200, 310, 217};

namespace program {
constexpr int kClientWidth = 994;
constexpr int kClientHeight = 195;
constexpr TRect kViewport{0, 0, 991, 172};
constexpr TRect kBar{2, 174, 986, 191};
}  // namespace program

struct MouseEvent {
    enum Kind { Down, Move, Up } What;
    std::string Target;  // the Sender's Name
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    int X = 0;
    int Y = 0;

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};
void PrintTo(const MouseEvent& e, std::ostream* os);

// What the handlers saw, oldest first.
extern std::vector<MouseEvent> MouseEvents;
extern int Scrolls;

// Run by each handler after recording; empty functions do nothing.
extern std::function<void()> OnFormCreate;
extern std::function<void(const MouseEvent&)> OnMouse;

// Forgets what was recorded and the hooks, and goes back to the Probe
// layout.
void Reset();

}  // namespace probe
