// The device pixels a form's window counts in, its scroll bar included: its
// own window's ratio, or the one it anticipates until it settles; and the
// DPI it is laid out for at that ratio.
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "ui/qt/WindowScale.h"

namespace {

using ui::qt::WindowScale;

TEST(WindowScale, CountsAtTheRatioItAnticipatesUntilItSettles)
{
    QWidget window;
    WindowScale scale(window, [](int) {});
    window.winId();
    const qreal own = window.windowHandle()->devicePixelRatio();
    const int dpi = scale.Dpi();
    EXPECT_EQ(scale.Units().Ratio(), own);
    scale.Anticipate(own * 2);
    EXPECT_EQ(scale.Units().Ratio(), own * 2);
    EXPECT_EQ(scale.Dpi(), 2 * dpi);
    scale.Settle();
    EXPECT_EQ(scale.Units().Ratio(), own);
    EXPECT_EQ(scale.Dpi(), dpi);
}

}  // namespace
