#pragma once

class QSize;
class QWidget;

namespace ui::qt {

// On X11, asks the window manager for a frame with no resize handles but
// with maximize and minimize. Does nothing on other platforms.
void SetFixedFrameHints(QWidget& window);

// On X11, tells the window manager that the window keeps `size` (in Qt's
// units) while it is not maximized: its smallest and base size, and a
// resize step no screen can make, so that a drag of its frame leaves it
// as it is while maximizing still fills the screen. Does nothing on other
// platforms.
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

// On X11, gives the window the program's icon, for its title bar and task
// switchers. Does nothing on other platforms, or in a program built
// without the icon.
void SetProgramIcon(QWidget& window);

}  // namespace ui::qt
