#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace ui::qt {

// On X11, calls `destroyed` when another program destroys the window's
// native window (xdotool windowclose, a client's XKillClient aside). The
// watch ends when the returned object goes; nothing is watched on other
// platforms.
std::shared_ptr<void> WatchForeignDestruction(QWidget& window, std::function<void()> destroyed);

}  // namespace ui::qt
