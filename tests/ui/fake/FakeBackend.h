// A backend of the tests' own, with no window system under it: the portable
// layer alone, given the fake's system driver (ui::MakeSystemDriver, as a
// backend makes its own), against a window that behaves as the test says. Its windows
// are granted at most the screen's size, and report the size they were
// granted at once, from inside the request, as Windows does (WM_SIZE from
// inside SetWindowPos).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ui/Types.h"

namespace ui {
class ScrollBarPeer;
}

namespace fake {

struct Screen {
    int Width = 1920;
    int Height = 1080;
    int Dpi = 96;  // what every window and the screen report
};
extern Screen TheScreen;

// The client size the form's window was last granted.
struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
void PrintTo(const Size& s, std::ostream* os);
Size ClientSize();

// The client sizes the form asked its window for since the last call.
std::vector<Size> TakeSizeRequests();

// The user maximizes the window (it takes the screen's size) or restores it
// (to the size it had before); the window reports the size, then the state.
void Maximize();
void Restore();
// The window system resizes the window by itself, as Windows does to the
// size it suggests for a new DPI.
void Resize(Size size);

// The messages of the error boxes shown since the last call.
std::vector<std::string> TakeErrorBoxMessages();

// What the form's window was asked since the last call: the rectangles to
// repaint, the cursors to show.
std::vector<TRect> TakeInvalidated();
std::vector<TCursor> TakeCursors();
// The native controls the window was told to focus, in order.
std::vector<ui::ScrollBarPeer*> TakeFocusedControls();
// The positions the scroll bars' native controls were told, in order.
std::vector<int> TakeScrollBarPositions();

}  // namespace fake
