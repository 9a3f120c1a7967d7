#include "ui/qt/QtForm.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "ui/qt/FrameRule.h"
#include "ui/qt/PainterSurface.h"
#include "ui/qt/QtAccessible.h"
#include "ui/qt/QtConversions.h"
#include "ui/qt/QtScrollBar.h"
#include "ui/qt/WindowScale.h"
#include "ui/qt/X11Window.h"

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

// The form's native window. Its whole client area is painted by the layer;
// only the scroll bar is a child widget of its own.
class FormWindow final : public QWidget, public FormPeer {
public:
    explicit FormWindow(TForm& form)
        : Form_(form), Accessibility_(*this),
          Scale_(*this, [this](int dpi) { Form_.HandleDpiChanged(dpi); }), Frame_(*this, Scale_)
    {
        // The layer paints every pixel: Qt need not clear anything first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        create();
        Scale_.Follow();
        // Destroyed by another program, the window is closed for good.
        DestructionWatch_ = WatchForeignDestruction(*this, [this] { Form_.HandleClosed(); });
        MadeObjects<FormWindow>::Add(*this);
    }

    ~FormWindow() override { MadeObjects<FormWindow>::Remove(*this); }

    // ---- FormPeer
    void SetCaption(const std::string& caption) override
    {
        setWindowTitle(QString::fromStdString(caption));
    }

    void SetBorderStyle(TFormBorderStyle style) override
    {
        Frame_.SetStyle(style);
        Accessibility_.SetResizable(style == bsSizeable);
        Qt::WindowFlags flags = Qt::Window;
        if (style == bsNone)
            flags |= Qt::FramelessWindowHint;
        setWindowFlags(flags);
        Frame_.StyleApplied();
    }

    void SetClientSize(int width, int height) override { Frame_.AskSize(QSize(width, height)); }

    void Show() override
    {
        show();
        Frame_.Shown();
    }

    void Close() override { close(); }

    void Invalidate(const TRect& rect) override { update(Scale_.Units().Covering(rect)); }

    // X grabs the pointer for the window that saw the press until every
    // button is up, which is the capture the layer asks for; an explicit
    // grab would only add a way to leave the pointer stuck.
    void SetMouseCapture(bool) override {}

    // Qt shows a widget's cursor whenever the pointer is over it, grabbed or
    // not; nothing else to do.
    void SetCursor(TCursor cursor) override { setCursor(ToShape(cursor)); }

    int Dpi() const override { return Scale_.Dpi(); }

    // Qt gives the window's focus widget the focus whenever the window is
    // activated, and keeps it when told before the window is shown.
    void SetFocusedControl(ScrollBarPeer* control) override
    {
        if (QWidget* widget = control != nullptr ? WidgetOf(*control) : nullptr)
            widget->setFocus();
        else if (QWidget* focused = focusWidget())
            focused->clearFocus();
    }

    void SetAccessiblePictures(const std::vector<AccessiblePicture>& pictures) override
    {
        const DevicePixels units = Scale_.Units();
        std::vector<FormAccessibility::Picture> shown;
        shown.reserve(pictures.size());
        for (const AccessiblePicture& picture : pictures)
            shown.push_back(
                {QString::fromStdString(picture.Name), units.ToLogical(picture.Bounds)});
        Accessibility_.SetPictures(shown);
    }

    std::unique_ptr<ScrollBarPeer> CreateScrollBarPeer(TScrollBar& bar) override
    {
        return MakeScrollBarPeer(bar, *this, Scale_);
    }

protected:
    // Every event of the window enters here and is unpacked where it is
    // handled, as a window procedure's messages are. By number: one of the
    // types is newer than some Qt the program builds with.
    bool event(QEvent* event) override
    {
        switch (static_cast<int>(event->type())) {
        case QEvent::Paint: OnPaint(static_cast<const QPaintEvent&>(*event)); return true;
        case QEvent::MouseButtonPress:
        // A double click is, to the strip, just a second press.
        case QEvent::MouseButtonDblClick:
            OnButton(static_cast<const QMouseEvent&>(*event), &TForm::HandleMouseDown);
            return true;
        case QEvent::MouseButtonRelease:
            OnButton(static_cast<const QMouseEvent&>(*event), &TForm::HandleMouseUp);
            return true;
        case QEvent::MouseMove: OnMouseMove(static_cast<const QMouseEvent&>(*event)); return true;
        // Losing activation ends a drag, as losing the capture does.
        case QEvent::WindowDeactivate: Form_.HandleCaptureLost(); break;
        case kDevicePixelRatioChange: Scale_.RatioChanged(); break;
        case QEvent::WindowStateChange: {
            const bool done = QWidget::event(event);
            if (Frame_.StateChanged())
                Form_.HandleMaximized(Frame_.Enlarged());
            return done;
        }
        case QEvent::Resize:
            if (Frame_.Resized()) {
                const QSize device = Frame_.DeviceSize();
                Form_.HandleClientResized(device.width(), device.height());
            }
            break;
        case QEvent::Close: {
            const bool done = QWidget::event(event);
            Form_.HandleClosed();
            return done;
        }
        default: break;
        }
        return QWidget::event(event);
    }

private:
    TForm& Form_;
    FormAccessibility Accessibility_;
    WindowScale Scale_;
    FrameRule Frame_;
    bool IconGiven_ = false;
    std::shared_ptr<void> DestructionWatch_;

    void OnPaint(const QPaintEvent& event)
    {
        const DevicePixels units = Scale_.Units();
        QPainter painter(this);
        PainterSurface surface(painter, event.region(), units);
        Form_.HandlePaint(surface, units.Covering(event.rect()));
        if (!IconGiven_) {
            IconGiven_ = true;
            // Not worth delaying the first frame for: once it is on its way
            // to the screen. Window managers show an icon set on a mapped
            // window at once.
            QMetaObject::invokeMethod(
                this, [this] { SetProgramIcon(*this); }, Qt::QueuedConnection);
        }
    }

    void OnButton(const QMouseEvent& event,
                  void (TForm::*handle)(TMouseButton, TShiftState, int, int))
    {
        TMouseButton button;
        if (!ToButton(event.button(), button))
            return;
        const TPoint at = DevicePixel(event);
        (Form_.*handle)(button, ToShift(event), at.X, at.Y);
    }

    void OnMouseMove(const QMouseEvent& event)
    {
        const TPoint at = DevicePixel(event);
        Form_.HandleMouseMove(ToShift(event), at.X, at.Y);
    }

    // Qt's widgets get a mouse position rounded to a whole logical unit
    // (the window hands it on through a QPoint): at a ratio of 2, every
    // other device pixel. The event still has the window's own position
    // exactly, as its scene position, and the form covers its window from
    // the corner, so the two count alike.
    TPoint DevicePixel(const QMouseEvent& event) const
    {
        return Scale_.Units().ToDevice(event.position(), event.scenePosition());
    }
};

}  // namespace

QWidget* WidgetOf(const FormPeer& peer)
{
    return MadeObjects<FormWindow>::Find(peer);
}

std::unique_ptr<FormPeer> MakeFormPeer(TForm& form)
{
    return std::make_unique<FormWindow>(form);
}

}  // namespace ui::qt
