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
    // grim takes a region in logical units and writes it in device pixels;
    // a region edge between two device pixels would be resampled. The grid
    // lines around the region are device edges too: that region is taken,
    // and ours cut out of it.
    if (compositor.Kind() == CompositorKind::KWin)
        return compositor.CaptureThroughKWin(origin, size);
    if (compositor.Kind() == CompositorKind::Mutter)
        return compositor.CaptureThroughMutter(origin, size);
    const OutputScale scale = compositor.Scale();
    const Point output = compositor.OutputSize();
    const int outputWidth = scale.GridBefore(output.X);
    const int outputHeight = scale.GridBefore(output.Y);
    const int left = std::max(0, scale.GridBefore(origin.X));
    const int top = std::max(0, scale.GridBefore(origin.Y));
    const int right = std::min(outputWidth, scale.GridAfter(origin.X + size.X));
    const int bottom = std::min(outputHeight, scale.GridAfter(origin.Y + size.Y));
    Image region(size.X, size.Y, kOffScreen);
    if (right <= left || bottom <= top)
        return region;

    const std::string path = ArtifactPath("capture", "ppm");
    const std::string log = ArtifactPath("grim", "log");
    const std::string geometry = std::to_string(left) + "," + std::to_string(top) + " " +
                                 std::to_string(right - left) + "x" + std::to_string(bottom - top);
    const int status = RunCommand({"grim", "-t", "ppm", "-g", geometry, path},
                                  compositor.ClientEnvironment(), 20s, {}, log);
    const std::string grimOutput = ReadText(log);
    std::filesystem::remove(log);
    if (status != 0)
        Fail("grim failed with status " + std::to_string(status) + ":\n" + grimOutput);
    const Image grabbed = Image::ReadPpm(path);
    std::filesystem::remove(path);
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) {
            const int gx = origin.X + x - scale.ToDevice(left);
            const int gy = origin.Y + y - scale.ToDevice(top);
            if (gx >= 0 && gy >= 0 && gx < grabbed.Width && gy < grabbed.Height)
                region.At(x, y) = grabbed.At(gx, gy);
        }
    return region;
}

}  // namespace e2e
