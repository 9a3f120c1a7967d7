// mutter read from outside, as the compositor of a test: pixels from the
// screen cast the input client made (one frame through GStreamer's PipeWire
// source), and the program's window found in them. Without GNOME Shell
// nothing tells from outside where a window is: on mutter Qt draws the
// window's frame itself (mutter offers Wayland clients no frames of their
// own), borders and title bar in the window colour of Qt's palette, which
// the desktop behind never shows; the frame is found by that colour.
#pragma once

#include "tests/e2e/harness/Image.h"

#include <optional>
#include <string>

namespace e2e {

// mutter's screen cast of its monitor.
struct MutterCast {
    std::string Node;        // its PipeWire node
    std::string Bus;         // mutter's session bus
    std::string RuntimeDir;  // where PipeWire's socket is
    Point Output;            // the monitor's size in device pixels
};

// A region of the monitor, in device pixels.
Image CaptureMutter(const MutterCast& cast, Point origin, Point size);

// The content area inside the frame Qt draws, in a picture of the screen.
struct QtFrame {
    Point Origin;
    Point Size;
};
std::optional<QtFrame> FindQtFrame(const Image& screen);

}  // namespace e2e
