#include "ui/qt/DevicePixels.h"

#include <QPainter>
#include <QScreen>
#include <cmath>

#include "ui/qt/QtRuntime.h"

namespace ui::qt {

namespace {

int Nearest(qreal value)
{
    return static_cast<int>(std::lround(value));
}

int Down(qreal value)
{
    return static_cast<int>(std::floor(value));
}

int Up(qreal value)
{
    return static_cast<int>(std::ceil(value));
}

// Wayland sends positions in 1/256 of a logical unit: at a ratio that is
// not a power of two, a device pixel's edge lands a hair short of itself.
constexpr qreal kPositionSlack = 1.0 / 64;

}  // namespace

bool DevicePixels::IsWhole() const
{
    return Ratio_ == std::floor(Ratio_);
}

void DevicePixels::CountInDevicePixels(QPainter& painter) const
{
    painter.scale(1 / Ratio_, 1 / Ratio_);
}

QRect DevicePixels::ToLogical(const TRect& rect) const
{
    const int left = Nearest(rect.Left / Ratio_);
    const int top = Nearest(rect.Top / Ratio_);
    return {left, top, Nearest(rect.Right / Ratio_) - left, Nearest(rect.Bottom / Ratio_) - top};
}

QSize DevicePixels::ToLogical(int width, int height) const
{
    return {Nearest(width / Ratio_), Nearest(height / Ratio_)};
}

QRect DevicePixels::Covering(const TRect& rect) const
{
    const int left = Down(rect.Left / Ratio_);
    const int top = Down(rect.Top / Ratio_);
    return {left, top, Up(rect.Right / Ratio_) - left, Up(rect.Bottom / Ratio_) - top};
}

TPoint DevicePixels::ToDevice(QPointF point) const
{
    return {Down(point.x() * Ratio_ + kPositionSlack), Down(point.y() * Ratio_ + kPositionSlack)};
}

TPoint DevicePixels::ToDevice(QPointF rounded, QPointF exact) const
{
    const bool same =
        std::abs(exact.x() - rounded.x()) <= 0.5 && std::abs(exact.y() - rounded.y()) <= 0.5;
    return ToDevice(same ? exact : rounded);
}

int DevicePixels::ToDevice(int logical) const
{
    return Nearest(logical * Ratio_);
}

QSize DevicePixels::ToDevice(QSize logical, QSize asked) const
{
    // A logical length spans length × ratio device pixels; only where that
    // is fractional may the window system round it to the size asked for
    // rather than to the nearest. At a whole ratio an odd size asked for
    // comes back a pixel larger, and is that large.
    const auto within = [this](int units, int device) {
        return std::abs(units * Ratio_ - device) < 1;
    };
    if (!asked.isEmpty() && logical == ToLogical(asked.width(), asked.height()) &&
        within(logical.width(), asked.width()) && within(logical.height(), asked.height()))
        return asked;
    return {ToDevice(logical.width()), ToDevice(logical.height())};
}

TRect DevicePixels::Covering(const QRect& rect) const
{
    return {Down(rect.left() * Ratio_), Down(rect.top() * Ratio_),
            Up((rect.left() + rect.width()) * Ratio_), Up((rect.top() + rect.height()) * Ratio_)};
}

QRegion DevicePixels::Covering(const QRegion& region) const
{
    if (Ratio_ == 1)
        return region;
    QRegion device;
    for (const QRect& rect : region) {
        const TRect r = Covering(rect);
        device += QRect(r.Left, r.Top, r.Width(), r.Height());
    }
    return device;
}

namespace {

// QT_SCALE_FACTOR as Qt takes it: the factor of every screen.
qreal GlobalScaleFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1;
}

// The DPI a layout is made for where Qt gives windows `ratio` device pixels
// a unit and fonts `logicalDpi`.
int LayoutDpi(qreal logicalDpi, qreal ratio)
{
    // On X11, with Qt's scaling for Xft.dpi off, a screen's own factor
    // (QT_SCREEN_SCALE_FACTORS, as KDE sets it) is in the ratio and divided
    // out of the logical DPI. Where Qt scales for Xft.dpi, that factor
    // stands in for Xft.dpi's: the DPI is 96 times the whole ratio.
    if (RunningWindowSystem() == WindowSystem::X11 && std::abs(ratio - GlobalScaleFactor()) > 1e-9)
        return Nearest(96 * ratio);
    return Nearest(logicalDpi * ratio);
}

}  // namespace

int ScreenDpi(const QScreen* screen)
{
    return screen != nullptr ? LayoutDpi(screen->logicalDotsPerInch(), screen->devicePixelRatio())
                             : 96;
}

int ScreenDpi(const QScreen* screen, qreal ratio)
{
    return screen != nullptr ? LayoutDpi(screen->logicalDotsPerInch(), ratio) : 96;
}

}  // namespace ui::qt
