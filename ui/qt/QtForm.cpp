#include "ui/qt/QtForm.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/qt/DevicePixels.h"
#include "ui/qt/PainterSurface.h"
#include "ui/qt/QtAccessible.h"
#include "ui/qt/QtConversions.h"
#include "ui/qt/QtRuntime.h"
#include "ui/qt/WaylandScale.h"
#include "ui/qt/X11Destruction.h"
#include "ui/qt/X11Frame.h"

namespace ui::qt {

namespace {

bool ToButton(Qt::MouseButton qt, TMouseButton& button)
{
    switch (qt) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

TShiftState ToShift(const QMouseEvent& e)
{
    TShiftState shift = 0;
    if (e.modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (e.modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    if (e.modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (e.buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (e.buttons() & Qt::RightButton)
        shift |= ssRight;
    if (e.buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

// QEvent::DevicePixelRatioChange (QtDoes::SendDevicePixelRatioChange).
// Named by its value: a program built against an older Qt gets it too when
// it runs with a newer one.
constexpr auto kDevicePixelRatioChange = static_cast<QEvent::Type>(222);

// The form's native window. Its whole client area is painted by the layer;
// only the scroll bar is a child widget of its own.
class FormWindow final : public QWidget, public FormPeer, public AnticipatedRatio {
public:
    explicit FormWindow(TForm& form) : Form_(form), Accessibility_(*this)
    {
        // The layer paints every pixel: Qt need not clear anything first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        create();
        AnticipateCompositorScale();
        WatchScreen(windowHandle()->screen());
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            Settle();
            WatchScreen(screen);
            FollowScreen();
        });
        // Destroyed by another program, the window is closed for good.
        DestructionWatch_ = WatchForeignDestruction(*this, [this] { Form_.HandleClosed(); });
        windowHandle()->installEventFilter(this);
        SizeCheck_.setSingleShot(true);
        SizeCheck_.setInterval(kWindowManagerMs);
        connect(&SizeCheck_, &QTimer::timeout, this, [this] { CheckSize(); });
    }

    // ---- FormPeer
    void SetCaption(const std::string& caption) override
    {
        setWindowTitle(QString::fromStdString(caption));
    }

    void SetBorderStyle(TFormBorderStyle style) override
    {
        Style_ = style;
        Accessibility_.SetResizable(style == bsSizeable);
        Qt::WindowFlags flags = Qt::Window;
        if (style == bsNone)
            flags |= Qt::FramelessWindowHint;
        setWindowFlags(flags);
        ApplyFrame();
        HoldSize();
    }

    void SetClientSize(int width, int height) override
    {
        Designed_ = QSize(width, height);
        // Before the request: the window manager holds it to the hints.
        HoldSize();
        resize(Logical(Designed_));
    }

    void Show() override
    {
        show();
        ApplyFrame();
    }

    void Close() override { close(); }

    void Invalidate(const TRect& rect) override { update(DevicePixels::Of(*this).Covering(rect)); }

    // X grabs the pointer for the window that saw the press until every
    // button is up, which is the capture the layer asks for; an explicit
    // grab would only add a way to leave the pointer stuck.
    void SetMouseCapture(bool) override {}

    // Qt shows a widget's cursor whenever the pointer is over it, grabbed or
    // not; nothing else to do.
    void SetCursor(TCursor cursor) override { setCursor(ToShape(cursor)); }

    int Dpi() const override { return WindowDpi(*this); }

    // Qt gives the window's focus widget the focus whenever the window is
    // activated, and keeps it when told before the window is shown.
    void SetFocusedControl(ScrollBarPeer* control) override
    {
        if (auto* widget = dynamic_cast<QWidget*>(control))
            widget->setFocus();
        else if (QWidget* focused = focusWidget())
            focused->clearFocus();
    }

    void SetAccessiblePictures(const std::vector<AccessiblePicture>& pictures) override
    {
        const DevicePixels units = DevicePixels::Of(*this);
        std::vector<FormAccessibility::Picture> shown;
        shown.reserve(pictures.size());
        for (const AccessiblePicture& picture : pictures)
            shown.push_back(
                {QString::fromStdString(picture.Name), units.ToLogical(picture.Bounds)});
        Accessibility_.SetPictures(shown);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const DevicePixels units = DevicePixels::Of(*this);
        QPainter painter(this);
        PainterSurface surface(painter, event->region(), units);
        Form_.HandlePaint(surface, units.Covering(event->rect()));
        if (!IconGiven_) {
            IconGiven_ = true;
            // Not worth delaying the first frame for: once it is on its way
            // to the screen. Window managers show an icon set on a mapped
            // window at once.
            QMetaObject::invokeMethod(
                this, [this] { SetProgramIcon(*this); }, Qt::QueuedConnection);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        TMouseButton button;
        if (!ToButton(event->button(), button))
            return;
        const TPoint at = DevicePixel(*event);
        Form_.HandleMouseDown(button, ToShift(*event), at.X, at.Y);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const TPoint at = DevicePixel(*event);
        Form_.HandleMouseMove(ToShift(*event), at.X, at.Y);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        TMouseButton button;
        if (!ToButton(event->button(), button))
            return;
        const TPoint at = DevicePixel(*event);
        Form_.HandleMouseUp(button, ToShift(*event), at.X, at.Y);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // A double click is, to the strip, just a second press.
        mousePressEvent(event);
    }

    // Qt's widgets get a mouse position rounded to a whole logical unit
    // (the window hands it on through a QPoint): at a ratio of 2, every
    // other device pixel. The window's own event still has it exactly, and
    // the form covers its window from the corner, so the two count alike.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: ExactMouse_ = static_cast<QMouseEvent*>(event)->position(); break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }

    TPoint DevicePixel(const QMouseEvent& event) const
    {
        return DevicePixels::Of(*this).ToDevice(event.position(), ExactMouse_);
    }

    bool event(QEvent* event) override
    {
        // Losing activation ends a drag, as losing the capture does.
        if (event->type() == QEvent::WindowDeactivate)
            Form_.HandleCaptureLost();
        // The window's ratio follows the output's scale on Wayland with no
        // change of the screen's DPI to tell of it.
        if (event->type() == kDevicePixelRatioChange &&
            RunningQt(QtDoes::SendDevicePixelRatioChange)) {
            Settle();
            FollowScreen();
        }
        return QWidget::event(event);
    }

    // Qt's window state is the window manager's _NET_WM_STATE: a configure
    // event alone never says the window was maximized (xfwm4 sends the
    // maximized size before the state).
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange)
            return;
        if (Enlarged()) {
            Remaximizing_ = false;
        } else if (Remaximizing_) {
            return;  // the restore of MaximizeAgain, a maximize follows
        } else {
            MaximizedAgain_ = false;
        }
        HoldSize();
        Form_.HandleMaximized(Enlarged());
        if (Enlarged() && Style_ == bsSingle)
            SizeCheck_.start();
    }

    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        Form_.HandleClosed();
    }

    void resizeEvent(QResizeEvent*) override
    {
        // A single frame keeps its size but while maximized.
        const bool third = Style_ == bsSingle && !Designed_.isEmpty() && isVisible() &&
                           !Enlarged() && size() != Logical(Designed_);
        // A compositor that cannot be told the size (Wayland) is answered at
        // once with the window's own, which it must then take: the form never
        // sees the size it offered.
        if (third && !CanHoldFrameSize()) {
            resize(Logical(Designed_));
            return;
        }
        const QSize device = DeviceSize();
        Form_.HandleClientResized(device.width(), device.height());
        // On X11 a size that is neither, from a window manager that ignores
        // the hints or from one whose maximized state is still on its way, is
        // looked at again once the window manager is done.
        if (third)
            SizeCheck_.start();
    }

private:
    TForm& Form_;
    FormAccessibility Accessibility_;
    TFormBorderStyle Style_ = bsSizeable;
    QSize Designed_;
    bool IconGiven_ = false;
    QPointF ExactMouse_;
    QMetaObject::Connection DpiWatch_;
    std::shared_ptr<void> DestructionWatch_;
    // How long a window manager takes, at most, to send the rest of what one
    // action of its changes (the state after the size, or the other way).
    static constexpr int kWindowManagerMs = 250;
    QTimer SizeCheck_;
    // MaximizeAgain was asked once for this maximized state; its restore
    // is under way.
    bool MaximizedAgain_ = false;
    bool Remaximizing_ = false;

    void HoldSize()
    {
        if (Style_ != bsSingle || Designed_.isEmpty())
            return;
        if (Enlarged())
            ReleaseFrameSize(*this);
        else
            HoldFrameSize(*this, Logical(Designed_));
    }

    void CheckSize()
    {
        if (Style_ != bsSingle || Designed_.isEmpty() || !isVisible())
            return;
        if (!Enlarged()) {
            Remaximizing_ = false;
            if (size() != Logical(Designed_))
                resize(Logical(Designed_));
            return;
        }
        // Maximized at the designed size: the window manager kept to the
        // resize step (KWin); asked again, it maximizes under the lifted
        // hints.
        if (DeviceSize() == Designed_ && !MaximizedAgain_) {
            MaximizedAgain_ = Remaximizing_ = true;
            MaximizeAgain(*this);
            SizeCheck_.start();
        } else {
            // Done, whether or not the state was seen to pass through the
            // restore.
            Remaximizing_ = false;
        }
    }

    QSize Logical(QSize device) const
    {
        return DevicePixels::Of(*this).ToLogical(device.width(), device.height());
    }

    QSize DeviceSize() const { return DevicePixels::Of(*this).ToDevice(size(), Designed_); }

    // Maximized or full screen: sized by the window system.
    bool Enlarged() const
    {
        return windowState().testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
    }

    void ApplyFrame()
    {
        if (Style_ == bsSingle)
            SetFixedFrameHints(*this);
    }

    void FollowScreen()
    {
        // A Qt that does not follow the output's scale (QtDoes) keeps a
        // window's buffer scale until the window enters another output, and
        // neither hiding nor showing the window makes it look: a new native
        // window starts at the output's scale. One that follows takes the
        // scale the compositor prefers for the window as it changes; a new
        // window there would be laid out before that scale arrives.
        const QScreen* screen = windowHandle()->screen();
        const DevicePixels units = DevicePixels::Of(*this);
        if (!RunningQt(QtDoes::FollowOutputScale) && screen != nullptr && isVisible() &&
            units.IsWhole() && units != DevicePixels(screen->devicePixelRatio())) {
            hide();
            windowHandle()->destroy();
            show();
        }
        Form_.HandleDpiChanged(WindowDpi(*this));
    }

    // A Qt that takes the fractional scale a Wayland compositor prefers for
    // a window (QtDoes) takes it only once the window is on an output; until
    // then the window has the output's whole scale (2 at 1.5). Known now,
    // the scale to come is the one the form is laid out, sized and painted
    // for from the start, the strip included; Qt's own arrives with the
    // first frame and settles it.
    void AnticipateCompositorScale()
    {
        QWindow& window = *windowHandle();
        const QScreen* screen = window.screen();
        if (!RunningQt(QtDoes::TakeFractionalScale) || screen == nullptr || !OnWayland())
            return;
        const auto scale =
            CompositorScale(screen->name().toStdString(), screen->geometry().width());
        if (scale && *scale != window.devicePixelRatio())
            Anticipate(*scale);
    }

    void WatchScreen(QScreen* screen)
    {
        disconnect(DpiWatch_);
        if (screen == nullptr)
            return;
        DpiWatch_ =
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { FollowScreen(); });
    }
};

}  // namespace

QWidget* WidgetOf(FormPeer& peer)
{
    return static_cast<FormWindow*>(&peer);
}

std::unique_ptr<FormPeer> MakeFormPeer(TForm& form)
{
    return std::make_unique<FormWindow>(form);
}

}  // namespace ui::qt
