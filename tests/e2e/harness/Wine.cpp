#include "tests/e2e/harness/Wine.h"

#include "tests/e2e/harness/Input.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/XServer.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace e2e {

void RunDpiSetup(const XServer& server, const Target& target)
{
    if (target.DpiSetup.empty())
        return;
    auto env = server.ChildEnvironment(target.Environment);
    env.push_back("E2E_DPI=" + std::to_string(server.Options().Dpi));
    RunOrFail({"/bin/sh", "-c", target.DpiSetup}, env, 300s, "dpi-setup",
              "DPI setup '" + target.DpiSetup + "'");
}

void RunDpiChange(const XServer& server, const Target& target, int from, int to)
{
    auto env = server.ChildEnvironment(target.Environment);
    env.push_back("E2E_DPI=" + std::to_string(to));
    env.push_back("E2E_DPI_FROM=" + std::to_string(from));
    RunOrFail({"/bin/sh", "-c", target.DpiChange}, env, 120s, "dpi-change",
              "DPI change '" + target.DpiChange + "'");
}

std::optional<FrameInsets> FindClientArea(const Image& window)
{
    // The strip's frame starts at the client area's top-left corner: a
    // black line along its top row and down its first column, far longer
    // than any black line the window's frame has (those run along its
    // right and bottom edges, or make up the caption buttons' glyphs). The
    // frame is as wide on the right and at the bottom as on the left, as a
    // window's frame without a menu bar is.
    constexpr std::uint32_t black = 0;
    constexpr int run = 100;
    auto blackRun = [&](int x, int y, int dx, int dy) {
        for (int i = 0; i < run; ++i, x += dx, y += dy)
            if (x >= window.Width || y >= window.Height || window.At(x, y) != black)
                return false;
        return true;
    };
    for (int y = 0; y + run <= window.Height; ++y)
        for (int x = 0; x + run <= window.Width; ++x)
            if (window.At(x, y) == black && blackRun(x, y, 1, 0) && blackRun(x, y, 0, 1))
                return FrameInsets{{x, y}, {2 * x, y + x}};
    return std::nullopt;
}

void DragFrameCorner(_XDisplay* display, Point windowOrigin, Point windowSize, Point by)
{
    const int x = windowOrigin.X + windowSize.X - 2;
    const int y = windowOrigin.Y + windowSize.Y - 2;
    MovePointer(display, x, y);
    PressButton(display, 1);
    for (int i = 1; i <= 6; ++i)
        MovePointer(display, x + by.X * i / 6, y + by.Y * i / 6);
    ReleaseButton(display, 1);
}

void DoubleClickCaption(_XDisplay* display, Point windowOrigin, Point clientOrigin,
                        Point clientSize)
{
    // The caption lies between the window's top edge and the client area,
    // away from the icon at its left and the buttons at its right.
    MovePointer(display, clientOrigin.X + clientSize.X / 2,
                (std::max(windowOrigin.Y, 0) + clientOrigin.Y) / 2);
    for (int click = 0; click < 2; ++click) {
        PressButton(display, 1);
        ReleaseButton(display, 1);
    }
}

}  // namespace e2e
