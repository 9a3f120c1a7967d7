#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace ui::qt {

// On X11, asks the window manager for a frame with no resize handles but
// with maximize and minimize. Does nothing on other platforms.
void SetFixedFrameHints(QWidget& window);

// On X11, gives the window the program's icon, for its title bar and task
// switchers. Does nothing on other platforms, or in a program built
// without the icon.
void SetProgramIcon(QWidget& window);

// On X11, calls `destroyed` when another program destroys the window's
// native window (xdotool windowclose, a client's XKillClient aside). The
// watch ends when the returned object goes; nothing is watched on other
// platforms.
std::shared_ptr<void> WatchForeignDestruction(QWidget& window, std::function<void()> destroyed);

}  // namespace ui::qt
