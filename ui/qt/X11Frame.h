#pragma once

class QWidget;

namespace ui::qt {

// On X11, asks the window manager for a frame with no resize handles but
// with maximize and minimize. Does nothing on other platforms.
void SetFixedFrameHints(QWidget& window);

// On X11, gives the window the program's icon, for its title bar and task
// switchers. Does nothing on other platforms, or in a program built
// without the icon.
void SetProgramIcon(QWidget& window);

}  // namespace ui::qt
