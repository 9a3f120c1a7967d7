// The device pixels a form's window counts in, and the DPI it is laid out
// for, followed as they change: the screen's DPI, the window's ratio, a move
// to another screen. Where a Wayland compositor is going to give the window
// a fractional scale once it is on an output, the window counts at that
// scale from the start.
#pragma once

#include <QEvent>
#include <QMetaObject>
#include <functional>

#include "ui/qt/DevicePixels.h"

class QScreen;
class QWidget;

namespace ui::qt {

// QEvent::DevicePixelRatioChange (QtDoes::SendDevicePixelRatioChange).
// Named by its value: a program built against an older Qt gets it too when
// it runs with a newer one.
inline constexpr auto kDevicePixelRatioChange = static_cast<QEvent::Type>(222);

class WindowScale {
public:
    // `window` is a top-level widget; `changed` is told its DPI whenever the
    // DPI may have changed.
    WindowScale(QWidget& window, std::function<void(int dpi)> changed);
    ~WindowScale();
    WindowScale(const WindowScale&) = delete;
    WindowScale& operator=(const WindowScale&) = delete;

    // Starts following, once the native window exists; anticipates the
    // compositor's scale.
    void Follow();
    // The window was sent kDevicePixelRatioChange: on Wayland its ratio
    // follows the output's scale with no change of the screen's DPI to
    // tell of it.
    void RatioChanged();

    // The window's own ratio, which its backing store paints at (a widget's
    // may follow the screen's before the window does), or the one it is
    // known to be going to have. Every widget of the window counts in it.
    DevicePixels Units() const;
    // The DPI the window is laid out for, on its screen at Units' ratio.
    int Dpi() const;

    // Until Settle, the window counts at `ratio`, not at the one Qt gives it
    // yet: a window that is going to be given another ratio as soon as it is
    // shown is laid out, sized and painted for that one from the start.
    void Anticipate(qreal ratio) { Anticipated_ = ratio; }
    void Settle() { Anticipated_ = 0; }

private:
    QWidget& Window_;
    std::function<void(int)> Changed_;
    qreal Anticipated_ = 0;  // none
    QMetaObject::Connection ScreenWatch_;
    QMetaObject::Connection DpiWatch_;

    void AnticipateCompositorScale();
    void WatchScreen(QScreen* screen);
    void FollowScreen();
};

}  // namespace ui::qt
