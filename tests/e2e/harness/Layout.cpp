#include "tests/e2e/harness/Layout.h"

#include "tests/e2e/harness/Target.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

namespace e2e {

ThumbScan ScanBar(const Image& shot, const Geometry& g)
{
    const int left = g.BarLeft();
    const int right = g.BarLeft() + g.BarWidth();  // exclusive
    auto column = [&](int x) {
        std::vector<std::uint32_t> pixels;
        for (int y = g.BarTop(); y < g.BarTop() + g.BarHeight(); ++y)
            pixels.push_back(shot.At(x, y));
        return pixels;
    };
    std::map<std::vector<std::uint32_t>, int> counts;
    for (int x = left; x < right; ++x)
        ++counts[column(x)];
    const auto groove = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    ThumbScan scan;
    scan.BarLeft = left;
    std::vector<std::pair<int, int>> runs;
    for (int x = left; x < right; ++x) {
        const bool isGroove = column(x) == groove;
        scan.GrooveColumns.push_back(isGroove);
        if (isGroove)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    if (runs.size() >= 2) {
        scan.ArrowWidth = runs.back().second - runs.back().first + 1;
        scan.ThumbRight = runs[runs.size() - 2].second;
    }
    return scan;
}

bool ShowsStrip(const Reference& reference, const Image& shot, int offset, int width)
{
    return shot.Width >= width && shot.Height >= kStripRows &&
           shot.Crop(0, 0, width, kStripRows) == reference.Viewport(offset, width, kStripRows);
}

std::string KeepPicture(const Image& image, const std::string& label)
{
    const std::string path = image.SavePng(ArtifactPath(label, "png"));
    return path.empty() ? "(could not save " + label + ")" : path;
}

std::string ExplainStrip(const Reference& reference, const Image& shot, int offset, int width)
{
    std::ostringstream message;
    message << "expected the strip at offset " << offset << " in a " << width
            << "-pixel viewport; ";
    if (shot.Width < width || shot.Height < kStripRows)
        return message.str() + "the client area is only " + std::to_string(shot.Width) + "x" +
               std::to_string(shot.Height);
    const Image view = shot.Crop(0, 0, width, kStripRows);
    if (const auto found = reference.FindOffset(view))
        message << "it shows offset " << *found;
    else
        message << "it matches no offset of the reference strip";
    const Image expected = reference.Viewport(offset, width, kStripRows);
    for (int y = 0, done = 0; y < kStripRows && !done; ++y)
        for (int x = 0; x < width && !done; ++x)
            if (view.At(x, y) != expected.At(x, y)) {
                message << std::hex << "; first difference at (" << std::dec << x << "," << y
                        << std::hex << "): 0x" << view.At(x, y) << " instead of 0x"
                        << expected.At(x, y) << std::dec;
                done = 1;
            }
    message << "\n  screenshot: " << KeepPicture(shot, "actual")
            << "\n  expected viewport: " << KeepPicture(expected, "expected");
    return message.str();
}

}  // namespace e2e
