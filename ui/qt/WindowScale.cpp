#include "ui/qt/WindowScale.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "ui/qt/QtRuntime.h"
#include "ui/qt/WaylandScale.h"

namespace ui::qt {

WindowScale::WindowScale(QWidget& window, std::function<void(int dpi)> changed)
    : Window_(window), Changed_(std::move(changed))
{
}

WindowScale::~WindowScale()
{
    QObject::disconnect(ScreenWatch_);
    QObject::disconnect(DpiWatch_);
}

void WindowScale::Follow()
{
    AnticipateCompositorScale();
    QWindow* window = Window_.windowHandle();
    WatchScreen(window->screen());
    ScreenWatch_ =
        QObject::connect(window, &QWindow::screenChanged, &Window_, [this](QScreen* screen) {
            Settle();
            WatchScreen(screen);
            FollowScreen();
        });
}

void WindowScale::RatioChanged()
{
    if (!RunningQt(QtDoes::SendDevicePixelRatioChange))
        return;
    Settle();
    FollowScreen();
}

DevicePixels WindowScale::Units() const
{
    const QWindow* window = Window_.windowHandle();
    if (window == nullptr)
        return DevicePixels(Window_.devicePixelRatioF());
    if (Anticipated_ > 0)
        return DevicePixels(Anticipated_);
    return DevicePixels(window->devicePixelRatio());
}

int WindowScale::Dpi() const
{
    const QWindow* window = Window_.windowHandle();
    const QScreen* screen = window != nullptr ? window->screen() : Window_.screen();
    return ScreenDpi(screen, Units().Ratio());
}

// A Qt that takes the fractional scale a Wayland compositor prefers for a
// window (QtDoes) takes it only once the window is on an output; until then
// the window has the output's whole scale (2 at 1.5). Known now, the scale to
// come is the one the form is laid out, sized and painted for from the
// start, the strip included; Qt's own arrives with the first frame and
// settles it.
void WindowScale::AnticipateCompositorScale()
{
    const QWindow& window = *Window_.windowHandle();
    const QScreen* screen = window.screen();
    if (!RunningQt(QtDoes::TakeFractionalScale) || screen == nullptr || !OnWayland())
        return;
    const auto scale = CompositorScale(screen->name().toStdString(), screen->geometry().width());
    if (scale && *scale != window.devicePixelRatio())
        Anticipate(*scale);
}

void WindowScale::WatchScreen(QScreen* screen)
{
    QObject::disconnect(DpiWatch_);
    if (screen == nullptr)
        return;
    DpiWatch_ = QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &Window_,
                                 [this] { FollowScreen(); });
}

void WindowScale::FollowScreen()
{
    // A Qt that does not follow the output's scale (QtDoes) keeps a window's
    // buffer scale until the window enters another output, and neither
    // hiding nor showing the window makes it look: a new native window
    // starts at the output's scale. One that follows takes the scale the
    // compositor prefers for the window as it changes; a new window there
    // would be laid out before that scale arrives.
    QWindow* window = Window_.windowHandle();
    const QScreen* screen = window->screen();
    const DevicePixels units = Units();
    if (!RunningQt(QtDoes::FollowOutputScale) && screen != nullptr && Window_.isVisible() &&
        units.IsWhole() && units != DevicePixels(screen->devicePixelRatio())) {
        Window_.hide();
        window->destroy();
        Window_.show();
    }
    Changed_(Dpi());
}

}  // namespace ui::qt
