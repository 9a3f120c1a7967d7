// The scale a Wayland compositor will give a window before the window has
// one. Qt learns a fractional scale from the compositor only once its
// window is on an output, and until then takes the output's whole scale
// (2 at 1.5): a form laid out and painted before it is shown would be made
// for the wrong scale. The output's own numbers tell the scale beforehand.
#pragma once

#include <optional>
#include <string>

namespace ui::qt {

// What a compositor told of one output, in its own units.
struct OutputMode {
    int Width = 0;  // the current mode, in device pixels
    int Height = 0;
    bool Turned = false;  // rotated a quarter turn: width and height swap
};

// The fractional scale a window on an output of that mode and that logical
// width (the screen's width in Qt's units) is given, to the protocol's
// 1/120; none where it cannot be worked out.
std::optional<double> FractionalScale(const OutputMode& mode, int logicalWidth);

// The same for the output named `output`, asked of the compositor
// WAYLAND_DISPLAY names over a connection of its own; none where the
// program is not on Wayland, the compositor gives windows no fractional
// scales (the wp_fractional_scale_v1 protocol), or it has no such output.
// Its own, because Qt hands out its connection (QWaylandApplication) only
// from 6.5, and the program built against Qt 6.4 must ask this when it runs
// with a later one, the only Qt that takes such a scale.
std::optional<double> CompositorScale(const std::string& output, int logicalWidth);

}  // namespace ui::qt
