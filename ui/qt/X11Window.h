// What a window needs from the X11 window manager and server that Qt does
// not give: a fixed frame that still maximizes, the program's icon, and an
// end when another program destroys the window. Each does nothing on other
// window systems.
#pragma once

#include <functional>
#include <memory>

class QSize;
class QWidget;

namespace ui::qt {

// Asks the window manager for a frame with no resize handles but with
// maximize and minimize.
void SetFixedFrameHints(QWidget& window);

// Tells the window manager that the window keeps `size` (in Qt's units)
// while it is not maximized: its smallest and base size, and a resize step
// no screen can make, so that a drag of its frame leaves it as it is while
// maximizing still fills the screen.
void HoldFrameSize(QWidget& window, QSize size);
// Whether HoldFrameSize reaches a window manager: on X11 only. A Wayland
// compositor cannot be told a size that still lets it maximize, and offers
// any size to a window it resizes; there the window answers with its own.
bool CanHoldFrameSize();
// Lifts HoldFrameSize, for the maximized state.
void ReleaseFrameSize(QWidget& window);
// Asks the window manager to maximize the window again, after the size
// hints it maximized it under were lifted (KWin keeps to a resize step in
// the maximized state).
void MaximizeAgain(QWidget& window);

// Gives the window the program's icon, for its title bar and task
// switchers; nothing in a program built without the icon.
void SetProgramIcon(QWidget& window);

// Calls `destroyed` when another program destroys the window's native
// window (xdotool windowclose, a client's XKillClient aside). The watch
// ends when the returned object goes.
std::shared_ptr<void> WatchForeignDestruction(QWidget& window, std::function<void()> destroyed);

}  // namespace ui::qt
