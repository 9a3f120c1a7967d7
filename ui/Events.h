// The event types a form's handler methods are bound to, and the slot a
// stored layout names one of a component's events by.
#pragma once

#include <functional>
#include <variant>

#include "ui/Types.h"

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// ScrollPos is the position the scroll bar is about to take; a handler may
// change it (TScrollBar::Scroll takes whatever it holds on return).
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

namespace ui {

// One of a component's events, as a stored layout names it: the handler
// member, of its own kind. A new kind of handler is one more alternative.
using EventSlot = std::variant<TNotifyEvent*, TMouseEvent*, TMouseMoveEvent*, TScrollEvent*>;

}  // namespace ui
