// A small form of the tests' own, with a stored layout like the program's:
// a panel `Box` holding an image `Picture`, and a scroll bar `Bar`. Its
// handlers record what reaches them and then run a hook the test sets, which
// may throw.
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

    void FormCreate(TObject* Sender);
    void ProbeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ProbeMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ProbeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
};

namespace probe {

// Client-area geometry of the layout, in 96-DPI pixels.
constexpr TRect kBox{10, 20, 310, 170};
constexpr TRect kPicture{15, 26, 215, 126};  // at 5, 6 inside Box
constexpr TRect kBar{10, 200, 310, 217};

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

// Run by each handler after recording; empty functions do nothing.
extern std::function<void()> OnFormCreate;
extern std::function<void(const MouseEvent&)> OnMouse;

// Forgets what was recorded and the hooks.
void Reset();

}  // namespace probe
