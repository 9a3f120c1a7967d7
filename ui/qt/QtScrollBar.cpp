#include "ui/qt/QtScrollBar.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>

#include "ui/qt/QtConversions.h"
#include "ui/qt/WindowScale.h"

namespace ui::qt {

namespace {

// The scroll bar's own menu, item by item, and the notification each choice
// sends, as a native scroll bar's menu reports them. Qt's own menu moves the
// thumb for "Scroll here" without telling anyone.
struct MenuChoice {
    const char* Text;
    TScrollCode Code;
    bool SeparatorBefore;
};
constexpr MenuChoice kMenu[] = {
    {"Scroll here", scPosition, false},  {"Left edge", scTop, true},
    {"Right edge", scBottom, false},     {"Page left", scPageUp, true},
    {"Page right", scPageDown, false},   {"Scroll left", scLineUp, true},
    {"Scroll right", scLineDown, false},
};

// Qt's scroll bar moves itself on each action. This one reports the action
// as a scroll code and lets TScrollBar decide the position, and closes every
// gesture (mouse press to release, key press to release, a context menu
// choice) with scEndScroll; TScrollBar closes a wheel turn itself.
class ScrollBarWidget final : public QScrollBar, public ScrollBarPeer {
public:
    ScrollBarWidget(TScrollBar& bar, QWidget& parent, const WindowScale& scale)
        : QScrollBar(Qt::Horizontal, &parent), Bar_(bar), Scale_(scale)
    {
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractSlider::actionTriggered, this,
                [this](int action) { OnAction(action); });
        show();
        MadeObjects<ScrollBarWidget>::Add(*this);
    }

    ~ScrollBarWidget() override { MadeObjects<ScrollBarWidget>::Remove(*this); }

    void SetBounds(const TRect& clientRect) override
    {
        setGeometry(Scale_.Units().ToLogical(clientRect));
    }

    // Qt's value goes up to its maximum whatever the page: the maximum is
    // the highest position.
    void SetRange(int min, int, int pageSize, int maxPosition) override
    {
        setRange(min, maxPosition);
        // Qt sizes the thumb from the page step; a page size of 0 asks for
        // the smallest thumb.
        Page_ = pageSize;
        setPageStep(pageSize > 0 ? pageSize : Large_);
    }

    void SetSteps(int small, int large) override
    {
        Large_ = large;
        setSingleStep(small);
        if (Page_ == 0)
            setPageStep(large);
    }

    // Within an action, the position Qt applies once the action's slot
    // returns, as QAbstractSlider::triggerAction lets it be changed.
    void SetPosition(int position) override
    {
        if (InAction_)
            setSliderPosition(position);
        else
            setValue(position);
    }

    void SetAccessibleName(const std::string& name) override
    {
        setAccessibleName(QString::fromStdString(name));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QScrollBar::mousePressEvent(event);
        Pressed_ = true;
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool dragging = isSliderDown();
        const int released = sliderPosition();
        QScrollBar::mouseReleaseEvent(event);
        if (!Pressed_ || event->buttons() != Qt::NoButton)
            return;
        Pressed_ = false;
        if (dragging)
            Bar_.Scroll(scPosition, released);
        EndGesture();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // QScrollBar inverts its controls as a vertical bar needs, which
        // turns the left and right arrow keys of a horizontal one around.
        // The arrows towards the start and the end, as on any scroll bar.
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            triggerAction(SliderSingleStepSub);
            event->accept();
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            triggerAction(SliderSingleStepAdd);
            event->accept();
            return;
        default: QScrollBar::keyPressEvent(event);
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        QScrollBar::keyReleaseEvent(event);
        if (!event->isAutoRepeat())
            EndGesture();
    }

    // Qt's units are the layer's (an eighth of a degree, 120 a notch); a
    // horizontal wheel turns the bar when the vertical one does not.
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint delta = event->angleDelta();
        Bar_.HandleWheel(delta.y() != 0 ? delta.y() : delta.x());
        event->accept();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu(this);
        for (const MenuChoice& choice : kMenu) {
            if (choice.SeparatorBefore)
                menu.addSeparator();
            menu.addAction(QString::fromLatin1(choice.Text))
                ->setData(static_cast<int>(choice.Code));
        }
        const QAction* chosen = menu.exec(event->globalPos());
        event->accept();
        if (chosen == nullptr)
            return;
        const auto code = static_cast<TScrollCode>(chosen->data().toInt());
        Bar_.Scroll(code, code == scPosition ? PositionAt(event->pos().x()) : 0);
        Pending_ = true;
        EndGesture();
    }

private:
    TScrollBar& Bar_;
    const WindowScale& Scale_;
    bool InAction_ = false;
    int Page_ = 0;
    int Large_ = 1;
    bool Pressed_ = false;
    bool Pending_ = false;

    void OnAction(int action)
    {
        TScrollCode code;
        switch (action) {
        case SliderSingleStepAdd: code = scLineDown; break;
        case SliderSingleStepSub: code = scLineUp; break;
        case SliderPageStepAdd: code = scPageDown; break;
        case SliderPageStepSub: code = scPageUp; break;
        case SliderToMinimum: code = scTop; break;
        case SliderToMaximum: code = scBottom; break;
        case SliderMove: code = scTrack; break;
        default: return;
        }
        // Qt has taken its own step as the slider position; the bar decides
        // the one Qt applies.
        InAction_ = true;
        Bar_.Scroll(code, sliderPosition());
        InAction_ = false;
        Pending_ = true;
    }

    // The position that puts the thumb's middle at client x `x` of the bar.
    int PositionAt(int x)
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarGroove, this);
        const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                    QStyle::SC_ScrollBarSlider, this);
        const int span = groove.width() - thumb.width();
        const int at = std::clamp(x - groove.left() - thumb.width() / 2, 0, span);
        return QStyle::sliderValueFromPosition(minimum(), maximum(), at, span);
    }

    void EndGesture()
    {
        if (!Pending_)
            return;
        Pending_ = false;
        Bar_.Scroll(scEndScroll);
    }
};

}  // namespace

std::unique_ptr<ScrollBarPeer> MakeScrollBarPeer(TScrollBar& bar, QWidget& parent,
                                                 const WindowScale& scale)
{
    return std::make_unique<ScrollBarWidget>(bar, parent, scale);
}

QWidget* WidgetOf(const ScrollBarPeer& peer)
{
    return MadeObjects<ScrollBarWidget>::Find(peer);
}

}  // namespace ui::qt
