#pragma once

class QWidget;

namespace ui::qt {

// On X11, asks the window manager for a frame with no resize handles but
// with maximize and minimize. Does nothing on other platforms.
void SetFixedFrameHints(QWidget& window);

}  // namespace ui::qt
