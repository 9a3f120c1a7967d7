#include "ui/qt/FrameRule.h"

#include <QWidget>

#include "ui/qt/WindowScale.h"
#include "ui/qt/X11Window.h"

namespace ui::qt {

FrameRule::FrameRule(QWidget& window, const WindowScale& scale) : Window_(window), Scale_(scale)
{
    SizeCheck_.setSingleShot(true);
    SizeCheck_.setInterval(kWindowManagerMs);
    QObject::connect(&SizeCheck_, &QTimer::timeout, &SizeCheck_, [this] { CheckSize(); });
}

void FrameRule::StyleApplied()
{
    ApplyFrame();
    HoldSize();
}

void FrameRule::AskSize(QSize device)
{
    Designed_ = device;
    // Before the request: the window manager holds it to the hints.
    HoldSize();
    Window_.resize(Logical(Designed_));
}

void FrameRule::Shown()
{
    ApplyFrame();
}

// A configure event alone never says the window was maximized (xfwm4 sends
// the maximized size before the state).
bool FrameRule::StateChanged()
{
    if (Enlarged()) {
        Remaximizing_ = false;
    } else if (Remaximizing_) {
        return false;
    } else {
        MaximizedAgain_ = false;
    }
    HoldSize();
    if (Enlarged() && Style_ == bsSingle)
        SizeCheck_.start();
    return true;
}

bool FrameRule::Resized()
{
    // A single frame keeps its size but while maximized.
    const bool third = Style_ == bsSingle && !Designed_.isEmpty() && Window_.isVisible() &&
                       !Enlarged() && Window_.size() != Logical(Designed_);
    // A compositor that cannot be told the size (Wayland) is answered at
    // once with the window's own, which it must then take: the form never
    // sees the size it offered.
    if (third && !CanHoldFrameSize()) {
        Window_.resize(Logical(Designed_));
        return false;
    }
    // On X11 a size that is neither, from a window manager that ignores the
    // hints or from one whose maximized state is still on its way, is looked
    // at again once the window manager is done.
    if (third)
        SizeCheck_.start();
    return true;
}

bool FrameRule::Enlarged() const
{
    return Window_.windowState().testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
}

QSize FrameRule::DeviceSize() const
{
    return Scale_.Units().ToDevice(Window_.size(), Designed_);
}

void FrameRule::HoldSize()
{
    if (Style_ != bsSingle || Designed_.isEmpty())
        return;
    if (Enlarged())
        ReleaseFrameSize(Window_);
    else
        HoldFrameSize(Window_, Logical(Designed_));
}

void FrameRule::CheckSize()
{
    if (Style_ != bsSingle || Designed_.isEmpty() || !Window_.isVisible())
        return;
    if (!Enlarged()) {
        Remaximizing_ = false;
        if (Window_.size() != Logical(Designed_))
            Window_.resize(Logical(Designed_));
        return;
    }
    // Maximized at the designed size: the window manager kept to the resize
    // step (KWin); asked again, it maximizes under the lifted hints.
    if (DeviceSize() == Designed_ && !MaximizedAgain_) {
        MaximizedAgain_ = Remaximizing_ = true;
        MaximizeAgain(Window_);
        SizeCheck_.start();
    } else {
        // Done, whether or not the state was seen to pass through the
        // restore.
        Remaximizing_ = false;
    }
}

void FrameRule::ApplyFrame()
{
    if (Style_ == bsSingle)
        SetFixedFrameHints(Window_);
}

QSize FrameRule::Logical(QSize device) const
{
    return Scale_.Units().ToLogical(device.width(), device.height());
}

}  // namespace ui::qt
