#include "tests/e2e/harness/Mutter.h"

#include "tests/e2e/harness/Process.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

// Qt's frame on mutter, in the Fusion palette's window colour.
constexpr std::uint32_t kFrameColour = Rgb(239, 239, 239);

}  // namespace

Image CaptureMutter(const MutterCast& cast, Point origin, Point size)
{
    if (cast.Node.empty())
        Fail("mutter's screen cast is not made yet (the input client makes it)");
    const std::string path = ArtifactPath("capture", "rgb");
    const auto [status, text] = RunForOutput(
        {"gst-launch-1.0", "-q", "pipewiresrc", "path=" + cast.Node, "num-buffers=1", "!", "videoconvert", "!",
         "video/x-raw,format=RGB", "!", "filesink", "location=" + path},
        EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + cast.Bus, "XDG_RUNTIME_DIR=" + cast.RuntimeDir}), 20s,
        "gst-launch");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    const Point output = cast.Output;
    if (status != 0 || bytes.size() != static_cast<std::size_t>(output.X) * output.Y * 3)
        Fail("no frame of " + std::to_string(output.X) + " x " + std::to_string(output.Y) +
             " from mutter's screen cast (gst-launch-1.0 status " + std::to_string(status) + ", " +
             std::to_string(bytes.size()) + " bytes):\n" + text);
    Image region(size.X, size.Y, kOffScreen);
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) {
            const int gx = origin.X + x;
            const int gy = origin.Y + y;
            if (gx < 0 || gy < 0 || gx >= output.X || gy >= output.Y)
                continue;
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) +
                            (static_cast<std::size_t>(gy) * output.X + gx) * 3;
            region.At(x, y) = Rgb(p[0], p[1], p[2]);
        }
    return region;
}

std::optional<QtFrame> FindQtFrame(const Image& screen)
{
    const Point output{screen.Width, screen.Height};
    // The frame's bounds: every pixel of its colour is the frame's or the
    // window's own.
    int left = output.X, top = output.Y, right = -1, bottom = -1;
    for (int y = 0; y < output.Y; ++y)
        for (int x = 0; x < output.X; ++x)
            if (screen.At(x, y) == kFrameColour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return std::nullopt;
    // The content area's corner is the strip's: its black frame's first
    // column is the leftmost column of the window with black in it (the
    // title and the buttons stand further right), its first row the top of
    // that column's black. The frame's borders are alike on every side.
    constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
    int contentLeft = -1, contentTop = -1;
    for (int x = left; x <= right && contentLeft < 0; ++x)
        for (int y = top; y <= bottom; ++y)
            if (screen.At(x, y) == kBlack) {
                contentLeft = x;
                contentTop = y;
                break;
            }
    if (contentLeft < 0)
        return std::nullopt;
    const int border = contentLeft - left;
    return QtFrame{{contentLeft, contentTop}, {right - border + 1 - contentLeft, bottom - border + 1 - contentTop}};
}

}  // namespace e2e
