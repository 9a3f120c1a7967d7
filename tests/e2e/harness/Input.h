// Input as a user gives it: the pointer, its buttons, keys, and switching to
// another program's window. Screen coordinates; each call but
// QueuePointerMotion returns once the server has the event.
#pragma once

#include "tests/e2e/harness/Image.h"

#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

void MovePointer(_XDisplay* display, int x, int y);
// A motion only queued: many in a row reach the server together, as fast as
// a device can send them, at the next sync (XSync).
void QueuePointerMotion(_XDisplay* display, int x, int y);
void PressButton(_XDisplay* display, unsigned button);
void ReleaseButton(_XDisplay* display, unsigned button);
// Where the pointer is, relative to `window`'s top-left corner.
Point PointerIn(_XDisplay* display, unsigned long window);
// A key pressed and released, by its keysym's name ("Right", "Next").
void TapKey(_XDisplay* display, const std::string& keysym);
// Keys held down in turn, then released the other way round ("Alt_L", "F4").
void TapChord(_XDisplay* display, const std::vector<std::string>& keysyms);

// Another program's window, mapped at the screen's bottom-right corner
// and destroyed with the object.
class OtherWindow {
public:
    explicit OtherWindow(_XDisplay* display);
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    // Makes it the active window, as a user switching to another program
    // does; returns once it holds the keyboard focus.
    void Activate();

private:
    _XDisplay* Display_;
    unsigned long Window_;
};

}  // namespace e2e
