#include "tests/e2e/harness/WaylandScreen.h"

#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/Target.h"

#include <algorithm>
#include <filesystem>

namespace e2e {

Image Capture(const Compositor& compositor, Point origin, Point size)
{
    // grim takes a region in logical pixels and writes it in device pixels
    // (the output's scale); the logical pixels that cover the region are
    // taken and the region cut out of them.
    const int scale = compositor.Scale();
    const Point output = compositor.OutputSize();
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int left = std::max(0, floorDiv(origin.X, scale));
    const int top = std::max(0, floorDiv(origin.Y, scale));
    const int right = std::min(output.X / scale, floorDiv(origin.X + size.X + scale - 1, scale));
    const int bottom = std::min(output.Y / scale, floorDiv(origin.Y + size.Y + scale - 1, scale));
    Image region(size.X, size.Y, kOffScreen);
    if (right <= left || bottom <= top)
        return region;

    const std::string path = ArtifactPath("capture", "ppm");
    const std::string log = ArtifactPath("grim", "log");
    const std::string geometry = std::to_string(left) + "," + std::to_string(top) + " " +
                                 std::to_string(right - left) + "x" + std::to_string(bottom - top);
    const int status =
        RunCommand({"grim", "-t", "ppm", "-g", geometry, path}, compositor.ClientEnvironment(), 20s, {}, log);
    const std::string grimOutput = ReadText(log);
    std::filesystem::remove(log);
    if (status != 0)
        Fail("grim failed with status " + std::to_string(status) + ":\n" + grimOutput);
    const Image grabbed = Image::ReadPpm(path);
    std::filesystem::remove(path);
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) {
            const int gx = origin.X + x - left * scale;
            const int gy = origin.Y + y - top * scale;
            if (gx >= 0 && gy >= 0 && gx < grabbed.Width && gy < grabbed.Height)
                region.At(x, y) = grabbed.At(gx, gy);
        }
    return region;
}

}  // namespace e2e
