// Which Qt the program runs with, and on which window system: each asked
// once, and the same answer everywhere after. What counts is the library
// loaded at run time, not the one the program was built against: a program
// built on one distribution may run with a later Qt.
#pragma once

#include <string>

namespace ui::qt {

// What only some Qt versions do, and the layer works around or relies on.
// Each is done from the version RunningQt names for it on.
enum class QtDoes {
    // On Wayland, a window's buffer scale follows its output's scale as it
    // changes (before, only when the window enters another output).
    FollowOutputScale,
    // On Wayland, a window takes the fractional scale the compositor prefers
    // for it (before, the next whole scale, which the compositor shrinks).
    TakeFractionalScale,
    // A window is sent QEvent::DevicePixelRatioChange when its ratio changes.
    SendDevicePixelRatioChange,
    // The raster engine fills and converts images on a thread pool of its
    // own, which QT_NO_GUI_THREADPOOL turns off; before, on the global pool,
    // with no such switch. Both are as found in Qt 6.4.2 and 6.8.2; a Qt
    // between may have either, and the layer allows for both there.
    PaintOnSwitchableGuiPool,
};

bool RunningQt(QtDoes behaviour);
// "6.8.2".
std::string RunningQtVersion();

enum class WindowSystem { X11, Wayland, Other };

// The window system Qt's platform plugin serves; Other before the
// application object exists, and for the offscreen and minimal plugins.
WindowSystem RunningWindowSystem();
inline bool OnWayland()
{
    return RunningWindowSystem() == WindowSystem::Wayland;
}

}  // namespace ui::qt
