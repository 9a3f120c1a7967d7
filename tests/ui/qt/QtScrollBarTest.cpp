// The native scroll bar under the probe form driven by Qt input events:
// each user action becomes the scroll code it stands for, every gesture ends
// with scEndScroll, and the handler is handed the position the bar goes to.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"
#include "ui/qt/QtConversions.h"
#include "ui/qt/QtForm.h"

namespace {

struct Call {
    TScrollCode Code;
    int Position;
    int ScrollPos;
    int LeftAfter = 0;  // the follower's Left once the handler ran
};

QRect PartOf(QScrollBar& bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

void Mouse(QScrollBar& bar, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(bar.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
}

void Click(QScrollBar& bar, QStyle::SubControl part)
{
    const QPoint at = PartOf(bar, part).center();
    Mouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Key(QScrollBar& bar, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
}

// Grabs the thumb, drags it right by `dx` in `steps` moves, lets go.
void DragThumb(QScrollBar& bar, int dx, int steps)
{
    const QPoint from = PartOf(bar, QStyle::SC_ScrollBarSlider).center();
    Mouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        Mouse(bar, QEvent::MouseMove, from + QPoint(dx * i / steps, 0), Qt::NoButton,
              Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
}

void Wheel(QScrollBar& bar, int notches)
{
    const QPoint at = bar.rect().center();
    QWheelEvent event(QPointF(at), QPointF(bar.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &event);
}

// Opens the bar's menu as a right click at client x `x` does and picks the
// item `text` from it with the keyboard, as a user may. The item's name
// must be on the menu; the test fails otherwise (and closes it).
void MenuChoice(QScrollBar& bar, const QString& text, int x)
{
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                found = true;
                menu->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &enter);
                return;
            }
        }
        menu->close();
    });
    const QPoint at(x, bar.height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
    QApplication::sendEvent(&bar, &event);
    EXPECT_TRUE(found) << "no item '" << text.toStdString() << "' on the scroll bar's menu";
}

struct GestureCase {
    const char* Name;
    int From;
    std::function<void(QScrollBar&)> Act;
    std::vector<TScrollCode> Codes;
    int To;
};

void PrintTo(const GestureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NativeScrollBar : public ::testing::TestWithParam<GestureCase> {
protected:
    void SetUp() override
    {
        probe::Reset();
        Application->CreateForm(Form);
        Form->Show();
        testplatform::PumpEvents();
        QWidget* window = ui::qt::WidgetOf(*Form->Peer());
        const auto bars = window->findChildren<QScrollBar*>();
        ASSERT_EQ(bars.size(), 1);
        Bar = bars.front();
        // The form's handler stays in place; after it, the panel follows the
        // bar as a strip does, to where the bar is about to stand.
        const TScrollEvent real = Form->Bar->OnScroll;
        ASSERT_TRUE(real);
        Form->Bar->OnScroll = [this, real](TObject* s, TScrollCode code, int& pos) {
            Calls.push_back({code, Form->Bar->Position(), pos});
            real(s, code, pos);
            Form->Box->SetLeft(kFollowerLeft - pos);
            Calls.back().LeftAfter = Form->Box->Left();
        };
    }
    void TearDown() override { EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty()); }

    // Where the follower stands while the bar is at 0.
    static constexpr int kFollowerLeft = probe::kBox.Left;
    TProbeForm* Form = nullptr;
    QScrollBar* Bar = nullptr;
    std::vector<Call> Calls;
};

TEST_P(NativeScrollBar, GestureGivesItsCodesEndsWithEndScrollAndTheStripFollows)
{
    const GestureCase& c = GetParam();
    ASSERT_EQ(Bar->geometry(), ui::qt::ToQRect(probe::kBar));
    Form->Bar->SetPosition(c.From);
    Form->Box->SetLeft(kFollowerLeft - c.From);
    ASSERT_EQ(Bar->value(), c.From);

    c.Act(*Bar);

    std::vector<TScrollCode> codes;
    for (const Call& call : Calls)
        codes.push_back(call.Code);
    EXPECT_EQ(codes, c.Codes);
    EXPECT_EQ(Form->Bar->Position(), c.To);
    EXPECT_EQ(Bar->value(), c.To) << "the native bar shows another position";
    EXPECT_EQ(Form->Box->Left(), kFollowerLeft - c.To);
    // Each notification shows the position the bar is leaving.
    int position = c.From;
    for (const Call& call : Calls) {
        EXPECT_EQ(call.Position, position) << "code " << call.Code;
        position = call.ScrollPos;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Probe, NativeScrollBar,
    ::testing::Values(
        GestureCase{"RightArrowClick",
                    0,
                    [](QScrollBar& b) { Click(b, QStyle::SC_ScrollBarAddLine); },
                    {scLineDown, scEndScroll},
                    10},
        GestureCase{"LeftArrowClick",
                    500,
                    [](QScrollBar& b) { Click(b, QStyle::SC_ScrollBarSubLine); },
                    {scLineUp, scEndScroll},
                    490},
        GestureCase{"LeftArrowClickAtZero",
                    0,
                    [](QScrollBar& b) { Click(b, QStyle::SC_ScrollBarSubLine); },
                    {scLineUp, scEndScroll},
                    0},
        GestureCase{"RightArrowClickAtTheEnd",
                    1000,
                    [](QScrollBar& b) { Click(b, QStyle::SC_ScrollBarAddLine); },
                    {scLineDown, scEndScroll},
                    1000},
        GestureCase{"TrackClickAfterTheThumb",
                    0,
                    [](QScrollBar& b) { Click(b, QStyle::SC_ScrollBarAddPage); },
                    {scPageDown, scEndScroll},
                    50},
        GestureCase{"TrackClickBeforeTheThumb",
                    700,
                    [](QScrollBar& b) { Click(b, QStyle::SC_ScrollBarSubPage); },
                    {scPageUp, scEndScroll},
                    650},
        GestureCase{"RightKey",
                    0,
                    [](QScrollBar& b) { Key(b, Qt::Key_Right); },
                    {scLineDown, scEndScroll},
                    10},
        GestureCase{"LeftKey",
                    100,
                    [](QScrollBar& b) { Key(b, Qt::Key_Left); },
                    {scLineUp, scEndScroll},
                    90},
        GestureCase{"PageDownKey",
                    0,
                    [](QScrollBar& b) { Key(b, Qt::Key_PageDown); },
                    {scPageDown, scEndScroll},
                    50},
        GestureCase{"PageUpKey",
                    30,
                    [](QScrollBar& b) { Key(b, Qt::Key_PageUp); },
                    {scPageUp, scEndScroll},
                    0},
        GestureCase{
            "EndKey", 0, [](QScrollBar& b) { Key(b, Qt::Key_End); }, {scBottom, scEndScroll}, 1000},
        GestureCase{
            "HomeKey", 700, [](QScrollBar& b) { Key(b, Qt::Key_Home); }, {scTop, scEndScroll}, 0},
        GestureCase{"TwoKeyPressesAreTwoGestures",
                    0,
                    [](QScrollBar& b) {
                        Key(b, Qt::Key_Right);
                        Key(b, Qt::Key_Right);
                    },
                    {scLineDown, scEndScroll, scLineDown, scEndScroll},
                    20},
        GestureCase{
            "UpKey", 100, [](QScrollBar& b) { Key(b, Qt::Key_Up); }, {scLineUp, scEndScroll}, 90},
        GestureCase{"DownKey",
                    100,
                    [](QScrollBar& b) { Key(b, Qt::Key_Down); },
                    {scLineDown, scEndScroll},
                    110},
        GestureCase{"WheelTowardsTheUser",
                    0,
                    [](QScrollBar& b) { Wheel(b, -1); },
                    {scLineDown, scEndScroll},
                    10},
        GestureCase{"WheelAwayFromTheUser",
                    100,
                    [](QScrollBar& b) { Wheel(b, 2); },
                    {scLineUp, scLineUp, scEndScroll},
                    80},
        // The bar's own menu sends what the same action by mouse or key would.
        GestureCase{"MenuLeftEdge",
                    700,
                    [](QScrollBar& b) { MenuChoice(b, "Left edge", 150); },
                    {scTop, scEndScroll},
                    0},
        GestureCase{"MenuRightEdge",
                    700,
                    [](QScrollBar& b) { MenuChoice(b, "Right edge", 150); },
                    {scBottom, scEndScroll},
                    1000},
        GestureCase{"MenuPageLeft",
                    700,
                    [](QScrollBar& b) { MenuChoice(b, "Page left", 150); },
                    {scPageUp, scEndScroll},
                    650},
        GestureCase{"MenuPageRight",
                    700,
                    [](QScrollBar& b) { MenuChoice(b, "Page right", 150); },
                    {scPageDown, scEndScroll},
                    750},
        GestureCase{"MenuScrollLeft",
                    700,
                    [](QScrollBar& b) { MenuChoice(b, "Scroll left", 150); },
                    {scLineUp, scEndScroll},
                    690},
        GestureCase{"MenuScrollRight",
                    700,
                    [](QScrollBar& b) { MenuChoice(b, "Scroll right", 150); },
                    {scLineDown, scEndScroll},
                    710},
        GestureCase{"MenuDismissedSendsNothing",
                    700,
                    [](QScrollBar& b) {
                        QTimer::singleShot(0, [] { QApplication::activePopupWidget()->close(); });
                        const QPoint at(150, b.height() / 2);
                        QContextMenuEvent event(QContextMenuEvent::Mouse, at, b.mapToGlobal(at));
                        QApplication::sendEvent(&b, &event);
                    },
                    {},
                    700}),
    [](const ::testing::TestParamInfo<GestureCase>& paramInfo) { return paramInfo.param.Name; });

// One step, one write: Qt takes its own step as the slider position, the
// bar decides the position in the action's slot, and Qt writes the value
// once, after the slot, as QAbstractSlider::triggerAction does for a slot
// that changes the slider position.
struct StepCase {
    const char* Name;
    int From;
    std::function<void(QScrollBar&)> Act;
    int To;
};

class NativeStep : public NativeScrollBar {};

TEST_F(NativeStep, WritesTheValueOnceAfterTheBarDecided)
{
    const std::vector<StepCase> cases{
        {"LineRight", 500, [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderSingleStepAdd); },
         510},
        {"LineLeft", 500, [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderSingleStepSub); },
         490},
        {"LineLeftAtZero", 0,
         [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderSingleStepSub); }, 0},
        {"PageRight", 500, [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderPageStepAdd); },
         550},
        {"PageLeft", 500, [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderPageStepSub); },
         450},
        {"Start", 500, [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderToMinimum); }, 0},
        {"End", 500, [](QScrollBar& b) { b.triggerAction(QScrollBar::SliderToMaximum); }, 1000},
        {"ThumbMoved", 500, [](QScrollBar& b) { b.setSliderPosition(730); }, 730},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->Bar->SetPosition(c.From);
        Form->Box->SetLeft(kFollowerLeft - c.From);
        std::vector<int> written;
        int valueAfterSlot = -1;
        int positionAfterSlot = -1;
        // Connected after the peer's own slot: runs once it has returned.
        const auto action = QObject::connect(Bar, &QAbstractSlider::actionTriggered, [&] {
            valueAfterSlot = Bar->value();
            positionAfterSlot = Bar->sliderPosition();
        });
        const auto value = QObject::connect(Bar, &QAbstractSlider::valueChanged,
                                            [&](int v) { written.push_back(v); });
        c.Act(*Bar);
        QObject::disconnect(action);
        QObject::disconnect(value);

        EXPECT_EQ(valueAfterSlot, c.From) << "a value written inside the action's slot";
        EXPECT_EQ(positionAfterSlot, c.To);
        EXPECT_EQ(written, c.To != c.From ? std::vector<int>{c.To} : std::vector<int>{});
        EXPECT_EQ(Form->Bar->Position(), c.To);
        EXPECT_EQ(Form->Box->Left(), kFollowerLeft - c.To);
    }
}

class NativeThumb : public NativeScrollBar {};

TEST_F(NativeThumb, DraggingTheThumbTracksThenPositionsThenEnds)
{
    ASSERT_EQ(Form->Bar->Position(), 0);
    DragThumb(*Bar, 100, 4);

    ASSERT_GE(Calls.size(), 3u);
    for (std::size_t i = 0; i + 2 < Calls.size(); ++i) {
        EXPECT_EQ(Calls[i].Code, scTrack) << "call " << i;
        EXPECT_EQ(Calls[i].LeftAfter, kFollowerLeft - Calls[i].ScrollPos)
            << "the follower lags the thumb";
        if (i > 0) {
            EXPECT_GT(Calls[i].ScrollPos, Calls[i - 1].ScrollPos) << "call " << i;
        }
    }
    EXPECT_EQ(Calls[Calls.size() - 2].Code, scPosition);
    EXPECT_EQ(Calls.back().Code, scEndScroll);
    const int final = Calls[Calls.size() - 2].ScrollPos;
    EXPECT_GT(final, 0);
    EXPECT_EQ(Calls.back().ScrollPos, final);
    EXPECT_EQ(Form->Bar->Position(), final);
    EXPECT_EQ(Bar->value(), final);
    EXPECT_EQ(Form->Box->Left(), kFollowerLeft - final);
}

// "Scroll here" puts the thumb under the place the menu was opened at, as a
// thumb position followed by the end of the gesture.
TEST_F(NativeThumb, MenuScrollHereBringsTheThumbUnderThePlaceClicked)
{
    const QRect groove = PartOf(*Bar, QStyle::SC_ScrollBarGroove);
    for (const int x : {groove.left() + groove.width() / 3, groove.center().x(), groove.right() - 5,
                        groove.left() + 2}) {
        Calls.clear();
        MenuChoice(*Bar, "Scroll here", x);
        ASSERT_EQ(Calls.size(), 2u) << "x " << x;
        EXPECT_EQ(Calls[0].Code, scPosition);
        EXPECT_EQ(Calls[1].Code, scEndScroll);
        const int position = Calls[0].ScrollPos;
        EXPECT_EQ(Form->Bar->Position(), position);
        EXPECT_EQ(Bar->value(), position) << "the native bar shows another position";
        EXPECT_EQ(Form->Box->Left(), kFollowerLeft - position);
        const QRect thumb = PartOf(*Bar, QStyle::SC_ScrollBarSlider);
        // Near either end the thumb stops at the groove's end instead.
        const int expected = std::clamp(x, groove.left() + thumb.width() / 2,
                                        groove.right() - (thumb.width() - 1) / 2);
        EXPECT_LE(std::abs(thumb.center().x() - expected), 1)
            << "clicked at x " << x << ", thumb " << thumb.left() << ".." << thumb.right();
    }
    // The next step continues from where the menu put the bar.
    const int before = Form->Bar->Position();
    Calls.clear();
    Key(*Bar, Qt::Key_Right);
    EXPECT_EQ(Form->Bar->Position(), before + 10);
    EXPECT_EQ(Form->Box->Left(), kFollowerLeft - (before + 10));
}

TEST_F(NativeThumb, TheScrollBarIsTheWindowsFocusedControl)
{
    EXPECT_EQ(ui::qt::WidgetOf(*Form->Peer())->focusWidget(), Bar);
    EXPECT_NE(Bar->focusPolicy() & Qt::TabFocus, 0);
}

}  // namespace
