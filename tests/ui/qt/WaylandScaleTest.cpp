// The scale a Wayland compositor will give a window, worked out from the
// output before the window is shown: the output's mode in device pixels
// against its width in the toolkit's logical units.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui/qt/WaylandScale.h"

namespace {

using ui::qt::OutputMode;

TEST(FractionalScale, IsTheModeOverTheLogicalWidthInWholeHundredTwentieths)
{
    const struct {
        OutputMode Mode;
        int LogicalWidth;
        std::optional<double> Scale;
    } cases[] = {
        {{2520, 1050, false}, 2520, 1.0},
        {{2520, 1050, false}, 1260, 2.0},
        {{2520, 1050, false}, 2016, 1.25},
        {{2520, 1050, false}, 1680, 1.5},
        {{2520, 1050, false}, 1440, 1.75},
        // 2560 / 1.75 is 1462.86: the compositor rounds the logical width.
        {{2560, 1440, false}, 1463, 1.75},
        {{2560, 1440, false}, 1462, 1.75},
        // A quarter turn: the logical width is the mode's height.
        {{1920, 1080, true}, 720, 1.5},
        {{1920, 1080, true}, 1080, 1.0},
        {{0, 0, false}, 1680, std::nullopt},
        {{2520, 1050, false}, 0, std::nullopt},
        {{2520, 1050, false}, -5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::qt::FractionalScale(c.Mode, c.LogicalWidth), c.Scale)
            << c.Mode.Width << "x" << c.Mode.Height << (c.Mode.Turned ? " turned" : "") << " over "
            << c.LogicalWidth;
}

TEST(CompositorScale, IsNoneWithoutACompositorToAsk)
{
    const char* const was = std::getenv("WAYLAND_DISPLAY");
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("WAYLAND_DISPLAY", "ruler-test-no-such-compositor", 1);
    EXPECT_EQ(ui::qt::CompositorScale("HEADLESS-1", 1680), std::nullopt);
    if (saved)
        ::setenv("WAYLAND_DISPLAY", saved->c_str(), 1);
    else
        ::unsetenv("WAYLAND_DISPLAY");
}

}  // namespace
