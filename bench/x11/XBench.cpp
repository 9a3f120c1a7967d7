// Whole-process figures taken from outside the program, through a real X
// server, as a user's screen would see them. The program is not told it is
// being measured.
//
//   xbench firstframe PROBE -- COMMAND...
//       Starts COMMAND, waits until its top-level window is mapped and its
//       pixels show the first painted frame, asks the window to close (as
//       the window manager's close button does) and waits for the process
//       to end. Prints "map_ms N" and "first_frame_ms N", measured from just
//       before the process is started.
//       PROBE says what the first frame looks like: "ruler" (the strip's
//       frame, ticks and cream at known places of the viewport), "bare"
//       (the bare window's cream everywhere probed) or "panels" (cream all
//       over the viewport).
//
//   xbench flood EVENTS -- COMMAND...
//       Starts COMMAND (the program), waits for its first frame, grabs the
//       strip with the left button through XTest and sends EVENTS pointer
//       motions during that one drag, the last one at a known place. Then
//       waits until the viewport's pixels settle and checks that they are
//       exactly those of a one-step drag to the same place. Prints
//       "flood_send_ms N" and "settle_ms N". Exits non-zero when the strip
//       ends anywhere else.
#include "tests/e2e/harness/Input.h"
#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Screen.h"
#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/XWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::Clock;
using namespace std::chrono_literals;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// GetImage on a window that is mapped but not yet viewable fails; that only
// means "not painted yet".
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

constexpr std::uint32_t kCream = e2e::Rgb(255, 251, 240);
constexpr std::uint32_t kBlack = e2e::Rgb(0, 0, 0);

struct Probe {
    int X, Y;
    std::uint32_t Rgb;
};

// Places of the viewport (window client pixels) whose colours only the
// finished first frame has. The ruler: frame column 0, ticks at every tenth
// column below the baseline, cream between them, the baseline row.
const std::vector<Probe> kRulerProbe = {
    {0, 100, kBlack},  {5, 100, kCream},   {10, 100, kBlack},  {15, 150, kCream},
    {505, 13, kBlack}, {505, 150, kCream}, {990, 100, kBlack}, {985, 100, kCream},
};
const std::vector<Probe> kBareProbe = {
    {0, 100, kCream},   {5, 100, kCream},   {10, 100, kCream},  {505, 13, kCream},
    {505, 150, kCream}, {990, 100, kCream}, {985, 100, kCream}, {993, 194, kCream},
};
// The window with the panels but no ruler: cream all over the viewport (the
// rest is the toolkit's window colour and scroll bar).
const std::vector<Probe> kPanelsProbe = {
    {0, 100, kCream},   {5, 100, kCream},   {10, 100, kCream},  {505, 13, kCream},
    {505, 150, kCream}, {990, 100, kCream}, {985, 100, kCream}, {990, 171, kCream},
};

// One reading of the probes' bounding box, then a look at each probe.
bool Matches(Display* display, Window window, const std::vector<Probe>& probe)
{
    int right = 0, bottom = 0;
    for (const Probe& p : probe) {
        right = std::max(right, p.X + 1);
        bottom = std::max(bottom, p.Y + 1);
    }
    const auto image = e2e::TryGrab(display, window, 0, 0, right, bottom);
    return image && std::all_of(probe.begin(), probe.end(),
                                [&](const Probe& p) { return image->At(p.X, p.Y) == p.Rgb; });
}

// The first top-level window mapped after `display` started watching.
Window WaitForMap(Display* display, e2e::Process& program, Clock::time_point deadline)
{
    Window mapped = 0;
    e2e::WaitUntil(deadline - Clock::now(), 200us, [&] {
        while (mapped == 0 && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                mapped = event.xmap.window;
        }
        return mapped != 0 || !program.Running();
    });
    if (mapped != 0)
        return mapped;
    if (const auto status = program.Wait(0s))
        e2e::Fail("the program ended before its window was shown (status " +
                  std::to_string(*status) + ")");
    e2e::Fail("no window was mapped in time");
}

void WaitForFrame(Display* display, Window window, const std::vector<Probe>& probe,
                  Clock::time_point deadline)
{
    if (!e2e::WaitUntil(deadline - Clock::now(), 500us,
                        [&] { return Matches(display, window, probe); }))
        e2e::Fail("the first frame never showed what it should");
}

// As a window manager's close button: WM_DELETE_WINDOW, then wait for the
// process to end. A program that does not end in time is killed, and that
// is an error.
void CloseAndWait(Display* display, Window window, e2e::Process& program)
{
    e2e::SendClientMessage(
        display, window, "WM_PROTOCOLS",
        {static_cast<long>(e2e::Intern(display, "WM_DELETE_WINDOW")), CurrentTime},
        e2e::Recipient::Window);
    const auto status = program.Wait(10s);
    if (!status) {
        program.Stop();
        e2e::Fail("the program did not close");
    }
    if (*status != 0)
        e2e::Fail("the program did not end cleanly (status " + std::to_string(*status) + ")");
}

Display* Open()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        e2e::Fail("cannot open the X display");
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return display;
}

int FirstFrame(const std::string& probeName, const std::vector<std::string>& command)
{
    const std::vector<Probe>* probe = probeName == "ruler"    ? &kRulerProbe
                                      : probeName == "bare"   ? &kBareProbe
                                      : probeName == "panels" ? &kPanelsProbe
                                                              : nullptr;
    if (probe == nullptr)
        e2e::Fail("unknown probe '" + probeName + "'");
    Display* display = Open();
    const std::vector<std::string> environment = e2e::EnvironmentWith({});
    const auto start = Clock::now();
    const auto deadline = start + 30s;
    e2e::Process program(command, environment);
    const Window window = WaitForMap(display, program, deadline);
    const double mapped = MsSince(start);
    WaitForFrame(display, window, *probe, deadline);
    const double painted = MsSince(start);
    CloseAndWait(display, window, program);
    std::printf("map_ms %.3f\nfirst_frame_ms %.3f\n", mapped, painted);
    XCloseDisplay(display);
    return 0;
}

// The viewport's pixels, as the screen shows them.
e2e::Image Viewport(Display* display, Window window)
{
    return e2e::Grab(display, window, 0, 0, 991, 172);
}

// Waits until the viewport shows `wanted` (or, without one, until it stops
// changing and differs from `unlike`). Returns the pixels it settled on.
e2e::Image Settle(Display* display, Window window, const e2e::Image* wanted,
                  const e2e::Image& unlike, Clock::duration limit)
{
    e2e::Image now;
    e2e::Image last;
    int still = 0;
    const bool settled = e2e::WaitUntil(limit, 500us, [&] {
        now = Viewport(display, window);
        if (wanted != nullptr)
            return now == *wanted;
        still = now != unlike && now == last ? still + 1 : 0;
        last = now;
        return still >= 20;
    });
    if (!settled)
        e2e::Fail("the strip did not settle where it should");
    return now;
}

// The tick columns of row 100 must sit where the offset puts them: strip
// x = window x - offset, a tick wherever that is a multiple of 10.
bool TicksAt(const e2e::Image& pixels, int offset)
{
    for (int x = 1; x < pixels.Width; ++x) {
        const bool tick = (x - offset) % 10 == 0;
        if ((pixels.At(x, 100) == kBlack) != tick)
            return false;
    }
    return true;
}

int Flood(int events, const std::vector<std::string>& command)
{
    Display* display = Open();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        e2e::Fail("the X server has no XTest");
    const auto deadline = Clock::now() + 30s;
    e2e::Process program(command, e2e::EnvironmentWith({}));
    const Window window = WaitForMap(display, program, deadline);
    WaitForFrame(display, window, kRulerProbe, deadline);

    int rootX = 0, rootY = 0;
    Window ignored;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY,
                          &ignored);
    // Grab at x 900 and end at x 263 of the window: a drag 637 pixels to
    // the left, well inside the drag's bounds, so the strip must end at
    // offset -637. Every motion stays left of the grab point.
    constexpr int kGrabX = 900, kY = 100, kEndX = 263, kOffset = kEndX - kGrabX;
    auto moveTo = [&](int x) { e2e::MovePointer(display, rootX + x, rootY + kY); };

    moveTo(kGrabX);
    const e2e::Image atZero = Viewport(display, window);
    e2e::PressButton(display, 1);

    // The reference: the same drag in one step.
    moveTo(kEndX);
    const e2e::Image reference = Settle(display, window, nullptr, atZero, 10s);
    if (!TicksAt(reference, kOffset))
        e2e::Fail("a one-step drag did not put the ticks where the offset says");
    moveTo(kGrabX);
    Settle(display, window, &atZero, atZero, 10s);

    // The flood: every motion somewhere else between x 100 and 899, the last
    // at the end point, sent in one burst.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> anywhere(100, 899);
    const auto sendStart = Clock::now();
    for (int i = 0; i < events - 1; ++i) {
        int x = anywhere(random);
        if (x == kEndX)
            ++x;
        e2e::QueuePointerMotion(display, rootX + x, rootY + kY);
    }
    moveTo(kEndX);
    const double sent = MsSince(sendStart);
    const auto settleStart = Clock::now();
    Settle(display, window, &reference, atZero, 30s);
    const double settled = MsSince(settleStart);
    // And it stays there.
    std::this_thread::sleep_for(200ms);
    if (Viewport(display, window) != reference)
        e2e::Fail("the strip moved on after it had settled");

    e2e::ReleaseButton(display, 1);
    CloseAndWait(display, window, program);
    std::printf("flood_events %d\nflood_send_ms %.3f\nsettle_ms %.3f\nend_offset %d\n", events,
                sent, settled, kOffset);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int separator = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0) {
            separator = i;
            break;
        }
    if (argc < 3 || separator == 0 || separator + 1 >= argc) {
        std::fprintf(stderr, "usage: xbench firstframe ruler|bare|panels -- COMMAND...\n"
                             "       xbench flood EVENTS -- COMMAND...\n");
        return 2;
    }
    // Each reading of the window (0.7 MB) is taken from a heap kept between
    // readings: glibc would map every one afresh, and faulting its pages in
    // doubled a poll (0.4 to 0.8 ms), which is how late a frame is seen.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const std::vector<std::string> command(argv + separator + 1, argv + argc);
    const std::string mode = argv[1];
    try {
        if (mode == "firstframe" && separator == 3)
            return FirstFrame(argv[2], command);
        if (mode == "flood" && separator == 3)
            return Flood(std::atoi(argv[2]), command);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "xbench: %s\n", failure.what());
        return 1;
    }
    std::fprintf(stderr, "xbench: unknown mode '%s'\n", mode.c_str());
    return 2;
}
