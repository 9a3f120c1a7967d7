#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ui/Backend.h"
#include "ui/qt/QtBackend.h"
#include "ui/qt/X11Frame.h"

namespace ui::qt {

namespace {

TRect FromQRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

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
    if (e.modifiers() & Qt::ShiftModifier) shift |= ssShift;
    if (e.modifiers() & Qt::AltModifier) shift |= ssAlt;
    if (e.modifiers() & Qt::ControlModifier) shift |= ssCtrl;
    if (e.buttons() & Qt::LeftButton) shift |= ssLeft;
    if (e.buttons() & Qt::RightButton) shift |= ssRight;
    if (e.buttons() & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

// One paint of the client area through a QPainter, clipped to what Qt asked
// to repaint minus what the layer has already covered.
class PainterSurface final : public Surface {
public:
    PainterSurface(QPainter& painter, const QRegion& region) : Painter_(painter), Clip_(region)
    {
        Painter_.setClipRegion(Clip_);
    }

    void Fill(const TRect& rect, TColor color) override
    {
        if (!rect.IsEmpty())
            Painter_.fillRect(ToQRect(rect), ToQColor(color));
    }

    void Blit(const TBitmap& bitmap, const TRect& source, TPoint at) override
    {
        DrawBitmap(Painter_, QPoint(at.X, at.Y), bitmap, ToQRect(source));
    }

    void Exclude(const TRect& rect) override
    {
        Clip_ -= ToQRect(rect);
        Painter_.setClipRegion(Clip_);
    }

private:
    QPainter& Painter_;
    QRegion Clip_;
};

// The form's native window. Its whole client area is painted by the layer;
// only the scroll bar is a child widget of its own.
class FormWindow final : public QWidget, public FormPeer {
public:
    explicit FormWindow(TForm& form) : Form_(form)
    {
        // The layer paints every pixel: Qt need not clear anything first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        create();
        WatchScreen(windowHandle()->screen());
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            WatchScreen(screen);
            Form_.HandleDpiChanged(ScreenDpi(screen));
        });
        // Destroyed by another program, the window is closed for good.
        DestructionWatch_ = WatchForeignDestruction(*this, [this] { Form_.HandleClosed(); });
    }

    // ---- FormPeer
    void SetCaption(const std::string& caption) override
    {
        setWindowTitle(QString::fromStdString(caption));
    }

    void SetBorderStyle(TFormBorderStyle style) override
    {
        Style_ = style;
        Qt::WindowFlags flags = Qt::Window;
        if (style == bsNone)
            flags |= Qt::FramelessWindowHint;
        setWindowFlags(flags);
        ApplyFrame();
    }

    void SetClientSize(int width, int height) override
    {
        Designed_ = QSize(width, height);
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            resize(Designed_);
        else if (size() != Designed_)
            Form_.HandleClientResized(this->width(), this->height());  // it keeps its size
    }

    void Show() override
    {
        show();
        ApplyFrame();
    }

    void Close() override { close(); }

    void Invalidate(const TRect& rect) override { update(ToQRect(rect)); }

    // X grabs the pointer for the window that saw the press until every
    // button is up, which is the capture the layer asks for; an explicit
    // grab would only add a way to leave the pointer stuck.
    void SetMouseCapture(bool) override {}

    // Qt shows a widget's cursor whenever the pointer is over it, grabbed or
    // not; nothing else to do.
    void SetCursor(TCursor cursor) override { setCursor(ToShape(cursor)); }

    int Dpi() const override { return ScreenDpi(windowHandle()->screen()); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        PainterSurface surface(painter, event->region());
        Form_.HandlePaint(surface, FromQRect(event->rect()));
        if (!IconGiven_) {
            IconGiven_ = true;
            // Not worth delaying the first frame for: once it is on its way
            // to the screen. Window managers show an icon set on a mapped
            // window at once.
            QMetaObject::invokeMethod(this, [this] { SetProgramIcon(*this); }, Qt::QueuedConnection);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        TMouseButton button;
        if (!ToButton(event->button(), button))
            return;
        const QPoint at = event->position().toPoint();
        Form_.HandleMouseDown(button, ToShift(*event), at.x(), at.y());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        Form_.HandleMouseMove(ToShift(*event), at.x(), at.y());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        TMouseButton button;
        if (!ToButton(event->button(), button))
            return;
        const QPoint at = event->position().toPoint();
        Form_.HandleMouseUp(button, ToShift(*event), at.x(), at.y());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // A double click is, to the strip, just a second press.
        mousePressEvent(event);
    }

    bool event(QEvent* event) override
    {
        // Losing activation ends a drag, as losing the capture does.
        if (event->type() == QEvent::WindowDeactivate)
            Form_.HandleCaptureLost();
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        Form_.HandleClosed();
    }

    void resizeEvent(QResizeEvent*) override
    {
        // A single frame cannot be resized by the user; only maximizing and
        // restoring change the client area. Some window managers still let
        // a key or modifier-drag resize it: put it back.
        if (Style_ == bsSingle && !Designed_.isEmpty() && isVisible() &&
            !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && size() != Designed_) {
            resize(Designed_);
            return;
        }
        Form_.HandleClientResized(width(), height());
    }

private:
    TForm& Form_;
    TFormBorderStyle Style_ = bsSizeable;
    QSize Designed_;
    bool IconGiven_ = false;
    QMetaObject::Connection DpiWatch_;
    std::shared_ptr<void> DestructionWatch_;

    void ApplyFrame()
    {
        if (Style_ == bsSingle)
            SetFixedFrameHints(*this);
    }

    void WatchScreen(QScreen* screen)
    {
        disconnect(DpiWatch_);
        if (screen == nullptr)
            return;
        DpiWatch_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                            [this, screen] { Form_.HandleDpiChanged(ScreenDpi(screen)); });
    }
};

}  // namespace

QWidget* WidgetOf(FormPeer& peer)
{
    return static_cast<FormWindow*>(&peer);
}

}  // namespace ui::qt

std::unique_ptr<ui::FormPeer> ui::backend::CreateFormPeer(TForm& form)
{
    return std::make_unique<ui::qt::FormWindow>(form);
}
