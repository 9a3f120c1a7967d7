// The one place where Qt's coordinates and the layer's meet.
//
// The layer lays out, paints and hit-tests in device pixels. Qt measures a
// window in logical units, which are device pixels too unless the window
// system scales for the program: on Wayland at an output scale of 2 a
// logical unit is two device pixels, whatever the program asks of Qt. Every
// geometry the backend hands Qt and every position it takes from Qt passes
// through here. The ratio may be fractional; at whole ratios every
// conversion of a whole device rectangle is exact.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include "ui/Driver.h"

class QPainter;
class QScreen;

namespace ui::qt {

class DevicePixels {
public:
    // A window's is its scale's (WindowScale::Units).
    explicit DevicePixels(qreal ratio) : Ratio_(ratio > 0 ? ratio : 1) {}

    qreal Ratio() const { return Ratio_; }
    bool IsWhole() const;
    bool operator==(const DevicePixels&) const = default;

    // A painter that counts in device pixels, on a paint device that counts
    // in logical units.
    void CountInDevicePixels(QPainter& painter) const;

    // A place and size in device pixels as Qt's geometry: edges to the
    // nearest logical unit.
    QRect ToLogical(const TRect& rect) const;
    QSize ToLogical(int width, int height) const;
    // The logical rectangle covering every device pixel of `rect`.
    QRect Covering(const TRect& rect) const;

    // The device pixel a position from Qt falls in.
    TPoint ToDevice(QPointF point) const;
    // The same for a position Qt's widgets rounded to a whole logical unit,
    // taken from `exact`, the window's own unrounded position of the same
    // event, where that is the one rounded.
    TPoint ToDevice(QPointF rounded, QPointF exact) const;
    int ToDevice(int logical) const;
    // A window's client area in device pixels. The size the layer asked for
    // comes back as asked, where a fractional ratio would round it another
    // way; not where the window has other device pixels than that (an odd
    // size at a whole ratio).
    QSize ToDevice(QSize logical, QSize asked) const;
    // The device rectangle covering every logical unit of `rect`.
    TRect Covering(const QRect& rect) const;
    QRegion Covering(const QRegion& region) const;

private:
    qreal Ratio_;
};

// A screen's DPI as the layer counts it (96 is 100 %), from Qt's logical DPI
// and the device pixels per logical unit the window system gives a window
// there; 96 without a screen.
int ScreenDpi(const QScreen* screen);
// The same for a window on `screen` at its own `ratio`.
int ScreenDpi(const QScreen* screen, qreal ratio);

}  // namespace ui::qt
