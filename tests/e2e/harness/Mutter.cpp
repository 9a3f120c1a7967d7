#include "tests/e2e/harness/Mutter.h"

#include "tests/e2e/harness/Process.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/Wait.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

// Qt's frame on mutter, in the Fusion palette's window colour.
constexpr std::uint32_t kFrameColour = Rgb(239, 239, 239);

}  // namespace

CastReader::CastReader(const std::string& node, const std::string& bus,
                       const std::string& runtimeDir, Point output)
    : Directory_(runtimeDir + "/cast"), Log_(ArtifactPath("cast", "log")), Output_(output)
{
    std::filesystem::create_directories(Directory_);
    // The last few frames, each a file of raw RGB pixels.
    Reader_ = std::make_unique<Process>(
        std::vector<std::string>{"gst-launch-1.0", "-q", "pipewiresrc", "path=" + node, "!",
                                 "videoconvert", "!", "video/x-raw,format=RGB", "!",
                                 "multifilesink", "location=" + Directory_ + "/%08d.rgb",
                                 "max-files=4"},
        EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + bus, "XDG_RUNTIME_DIR=" + runtimeDir}),
        std::string(), -1, Log_);
}

CastReader::~CastReader()
{
    Reader_.reset();
    ShowLogIfFailed(Log_, "the screen cast's reader");
}

Image CastReader::Capture(Point origin, Point size) const
{
    const std::size_t whole = static_cast<std::size_t>(Output_.X) * Output_.Y * 3;
    std::string bytes;
    // The newest frame written to the end (the one being written may not
    // be yet; the oldest may be going).
    const bool got = WaitUntil(20s, 20ms, [&] {
        std::vector<std::string> frames;
        for (const auto& entry : std::filesystem::directory_iterator(Directory_))
            frames.push_back(entry.path().string());
        std::sort(frames.rbegin(), frames.rend());
        for (const std::string& frame : frames) {
            std::ifstream in(frame, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (bytes.size() == whole)
                return true;
        }
        return false;
    });
    if (!got)
        Fail("no frame of " + std::to_string(Output_.X) + " x " + std::to_string(Output_.Y) +
             " from mutter's screen cast within 20 s:\n" + ReadText(Log_));
    Image region(size.X, size.Y, kOffScreen);
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) {
            const int gx = origin.X + x;
            const int gy = origin.Y + y;
            if (gx < 0 || gy < 0 || gx >= Output_.X || gy >= Output_.Y)
                continue;
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) +
                            (static_cast<std::size_t>(gy) * Output_.X + gx) * 3;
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
    return QtFrame{{contentLeft, contentTop},
                   {right - border + 1 - contentLeft, bottom - border + 1 - contentTop}};
}

}  // namespace e2e
