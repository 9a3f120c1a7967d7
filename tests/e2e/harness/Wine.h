// What a program that is no Qt program on X needs, as the Windows build
// under Wine is: its DPI set and changed through the target's commands
// (--dpi-setup, --dpi-change), and a window frame of its own drawing
// (--own-frame), found and used from its pixels.
#pragma once

#include "tests/e2e/harness/Image.h"

#include <optional>

struct _XDisplay;

namespace e2e {

class XServer;
struct Target;

// Runs the target's DPI setup for the server's DPI, if it has one.
void RunDpiSetup(const XServer& server, const Target& target);
// Has the target's DPI change command tell the running program that its
// monitor's DPI went from `from` to `to`.
void RunDpiChange(const XServer& server, const Target& target, int from, int to);

// Where the client area lies inside a window that draws its own frame:
// its top-left corner, and how much larger the window is.
struct FrameInsets {
    Point Origin;
    Point Extra;
};
std::optional<FrameInsets> FindClientArea(const Image& window);

// Drags the frame's bottom-right corner by `by`, as a user resizes it.
void DragFrameCorner(_XDisplay* display, Point windowOrigin, Point windowSize, Point by);
// Double-clicks the caption, which toggles the window's maximized state.
void DoubleClickCaption(_XDisplay* display, Point windowOrigin, Point clientOrigin,
                        Point clientSize);

}  // namespace e2e
