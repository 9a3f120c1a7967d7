// How the form's window keeps the size its layout asks for where the window
// system decides the size: a single frame holds it but while maximized, on
// X11 through the window manager's hints, looked at again once the window
// manager is done, and on Wayland by answering any other size with its own.
#pragma once

#include <QSize>
#include <QTimer>

#include "ui/Form.h"

class QWidget;

namespace ui::qt {

class WindowScale;

class FrameRule {
public:
    FrameRule(QWidget& window, const WindowScale& scale);

    // Before the window's flags change for `style`; StyleApplied once they
    // have.
    void SetStyle(TFormBorderStyle style) { Style_ = style; }
    void StyleApplied();
    // Asks the window for a client size, in device pixels.
    void AskSize(QSize device);
    void Shown();
    // The window's state changed (Qt's window state is the window manager's
    // _NET_WM_STATE); false when the form is not to hear of it: the restore
    // MaximizeAgain brings, which a maximize follows.
    bool StateChanged();
    // The window was resized; false when the form is not to take the size,
    // which the window has answered with its own.
    bool Resized();

    // Maximized or full screen: sized by the window system.
    bool Enlarged() const;
    // The window's client size in device pixels.
    QSize DeviceSize() const;

private:
    QWidget& Window_;
    const WindowScale& Scale_;
    TFormBorderStyle Style_ = bsSizeable;
    QSize Designed_;
    // How long a window manager takes, at most, to send the rest of what one
    // action of its changes (the state after the size, or the other way).
    static constexpr int kWindowManagerMs = 250;
    QTimer SizeCheck_;
    // MaximizeAgain was asked once for this maximized state; its restore
    // is under way.
    bool MaximizedAgain_ = false;
    bool Remaximizing_ = false;

    void HoldSize();
    void CheckSize();
    void ApplyFrame();
    QSize Logical(QSize device) const;
};

}  // namespace ui::qt
