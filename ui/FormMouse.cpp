// TForm's mouse input: which control a press, move or release goes to,
// the capture that keeps a drag's input with its control, and which cursor
// shows.
#include "ui/Form.h"

#include "ui/Driver.h"
#include "ui/Guard.h"

namespace {

unsigned ButtonBit(TMouseButton button)
{
    return 1u << static_cast<unsigned>(button);
}

TShiftState ShiftBit(TMouseButton button)
{
    switch (button) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
    }
    return 0;
}

// The innermost visible windowless control under a point, given in the
// coordinates of `control`'s parent.
TControl* Hit(TControl& control, TPoint p)
{
    if (!control.Visible() || !control.BoundsRect().Contains(p))
        return nullptr;
    const TPoint inner{p.X - control.Left(), p.Y - control.Top()};
    const auto& children = control.Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->IsNative())
            continue;
        if (TControl* hit = Hit(**it, inner))
            return hit;
    }
    return &control;
}

constexpr TMouseButton kButtons[] = {mbLeft, mbRight, mbMiddle};

}  // namespace

TControl* TForm::ControlAt(int x, int y)
{
    TControl* hit = Hit(*this, {x, y});
    return hit != nullptr ? hit : this;
}

TControl* TForm::MouseTarget(int x, int y)
{
    return Capture_ != nullptr ? Capture_ : ControlAt(x, y);
}

void TForm::Deliver(TControl& target, const std::function<void(TControl&, int, int)>& event)
{
    const TPoint origin = target.ClientOrigin();
    // 32-bit arithmetic: the strip's own coordinates run far past 32767.
    event(target, LastMouse_.X - origin.X, LastMouse_.Y - origin.Y);
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    ui::Guard([&] {
        LastMouse_ = {x, y};
        TControl* target = MouseTarget(x, y);
        if (Capture_ == nullptr) {
            Capture_ = target;
            Peer_->SetMouseCapture(true);
        }
        HeldButtons_ |= ButtonBit(button);
        Deliver(*target, [&](TControl& c, int cx, int cy) { c.MouseDown(button, shift, cx, cy); });
    });
    UpdateCursor();
}

void TForm::HandleMouseMove(TShiftState shift, int x, int y)
{
    ui::Guard([&] {
        LastMouse_ = {x, y};
        // A button we saw go down is no longer held, yet its release never
        // came (another program grabbed the pointer, say): release it now,
        // or a drag would go on with no button held.
        for (TMouseButton button : kButtons) {
            if (Capture_ != nullptr && (HeldButtons_ & ButtonBit(button)) &&
                !(shift & ShiftBit(button)))
                ReleaseButton(button, shift, x, y);
        }
        TControl* target = MouseTarget(x, y);
        Deliver(*target, [&](TControl& c, int cx, int cy) { c.MouseMove(shift, cx, cy); });
    });
    UpdateCursor();
}

void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    ui::Guard([&] {
        LastMouse_ = {x, y};
        ReleaseButton(button, shift, x, y);
    });
    UpdateCursor();
}

void TForm::ReleaseButton(TMouseButton button, TShiftState shift, int x, int y)
{
    TControl* target = MouseTarget(x, y);
    HeldButtons_ &= ~ButtonBit(button);
    if (HeldButtons_ == 0 && Capture_ != nullptr) {
        Capture_ = nullptr;
        Peer_->SetMouseCapture(false);
    }
    Deliver(*target, [&](TControl& c, int cx, int cy) { c.MouseUp(button, shift, cx, cy); });
}

void TForm::CancelMouseCapture()
{
    if (Capture_ == nullptr)
        return;
    TControl* target = Capture_;
    const unsigned held = HeldButtons_;
    Capture_ = nullptr;
    HeldButtons_ = 0;
    if (Peer_)
        Peer_->SetMouseCapture(false);
    for (TMouseButton button : kButtons) {
        if (held & ButtonBit(button))
            Deliver(*target, [&](TControl& c, int cx, int cy) { c.MouseUp(button, 0, cx, cy); });
    }
    UpdateCursor();
}

void TForm::HandleCaptureLost()
{
    ui::Guard([this] { CancelMouseCapture(); });
}

TCursor TForm::CursorAt(int x, int y)
{
    if (ScreenCursor_ != crDefault)
        return ScreenCursor_;
    for (TControl* c = MouseTarget(x, y); c != nullptr; c = c->Parent()) {
        if (c->Cursor() != crDefault)
            return c->Cursor();
    }
    return crDefault;
}

void TForm::ScreenCursorChanged(TCursor cursor)
{
    ScreenCursor_ = cursor;
    UpdateCursor();
}

void TForm::UpdateCursor()
{
    const TCursor due = CursorAt(LastMouse_.X, LastMouse_.Y);
    if (due == ShownCursor_ || !Peer_)
        return;
    ShownCursor_ = due;
    Peer_->SetCursor(due);
}
