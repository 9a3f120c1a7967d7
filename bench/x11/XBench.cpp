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
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "xbench: %s\n", message.c_str());
    std::exit(1);
}

bool XFailed = false;
int IgnoreErrors(Display*, XErrorEvent*)
{
    // GetImage on a window that is mapped but not yet viewable fails; that
    // only means "not painted yet".
    XFailed = true;
    return 0;
}

constexpr unsigned long kCream = 0xFFFBF0;  // red 255, green 251, blue 240
constexpr unsigned long kBlack = 0x000000;

struct Probe {
    int X, Y;
    unsigned long Rgb;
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

unsigned long PixelRgb(XImage* image, int x, int y)
{
    return XGetPixel(image, x, y) & 0xFFFFFF;
}

// One GetImage of the probes' bounding box, then a look at each probe.
bool Matches(Display* display, Window window, const std::vector<Probe>& probe)
{
    int right = 0, bottom = 0;
    for (const Probe& p : probe) {
        right = std::max(right, p.X + 1);
        bottom = std::max(bottom, p.Y + 1);
    }
    XFailed = false;
    XImage* image = XGetImage(display, window, 0, 0, right, bottom, AllPlanes, ZPixmap);
    if (image == nullptr || XFailed)
        return false;
    bool all = true;
    for (const Probe& p : probe)
        all = all && PixelRgb(image, p.X, p.Y) == p.Rgb;
    XDestroyImage(image);
    return all;
}

pid_t Launch(char** command)
{
    const pid_t pid = fork();
    if (pid < 0)
        Fail("cannot fork");
    if (pid == 0) {
        execvp(command[0], command);
        std::perror("xbench: exec");
        _exit(127);
    }
    return pid;
}

// How a process ended, as waitpid reported it.
std::string Ending(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// The first top-level window mapped after `display` started watching.
Window WaitForMap(Display* display, pid_t child, Clock::time_point deadline)
{
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return event.xmap.window;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            Fail("the program ended before its window was shown (" + Ending(status) + ")");
        if (Clock::now() > deadline)
            Fail("no window was mapped in time");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void WaitForFrame(Display* display, Window window, const std::vector<Probe>& probe,
                  Clock::time_point deadline)
{
    while (!Matches(display, window, probe)) {
        if (Clock::now() > deadline)
            Fail("the first frame never showed what it should");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// As a window manager's close button: WM_DELETE_WINDOW, then wait for the
// process to end. A program that does not end in time is killed, and that
// is an error.
void CloseAndWait(Display* display, Window window, pid_t child)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XSync(display, False);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                Fail("the program did not end cleanly (" + Ending(status) + ")");
            return;
        }
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            Fail("the program did not close");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Display* Open()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("cannot open the X display");
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return display;
}

int FirstFrame(const std::string& probeName, char** command)
{
    const std::vector<Probe>* probe = probeName == "ruler"    ? &kRulerProbe
                                      : probeName == "bare"   ? &kBareProbe
                                      : probeName == "panels" ? &kPanelsProbe
                                                              : nullptr;
    if (probe == nullptr)
        Fail("unknown probe '" + probeName + "'");
    Display* display = Open();
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(30);
    const pid_t child = Launch(command);
    const Window window = WaitForMap(display, child, deadline);
    const double mapped = MsSince(start);
    WaitForFrame(display, window, *probe, deadline);
    const double painted = MsSince(start);
    CloseAndWait(display, window, child);
    std::printf("map_ms %.3f\nfirst_frame_ms %.3f\n", mapped, painted);
    XCloseDisplay(display);
    return 0;
}

// The viewport's pixels, as the screen shows them.
std::vector<unsigned long> Viewport(Display* display, Window window)
{
    constexpr int kWidth = 991, kHeight = 172;
    XFailed = false;
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr || XFailed)
        Fail("cannot read the window's pixels");
    std::vector<unsigned long> pixels;
    pixels.reserve(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(PixelRgb(image, x, y));
    XDestroyImage(image);
    return pixels;
}

// Waits until the viewport shows `wanted` (or, without one, until it stops
// changing and differs from `unlike`). Returns the pixels it settled on.
std::vector<unsigned long> Settle(Display* display, Window window,
                                  const std::vector<unsigned long>* wanted,
                                  const std::vector<unsigned long>& unlike,
                                  std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::vector<unsigned long> last;
    int still = 0;
    for (;;) {
        std::vector<unsigned long> now = Viewport(display, window);
        if (wanted != nullptr && now == *wanted)
            return now;
        if (wanted == nullptr && now != unlike) {
            still = now == last ? still + 1 : 0;
            if (still >= 20)
                return now;
        }
        last = std::move(now);
        if (Clock::now() > deadline)
            Fail("the strip did not settle where it should");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// The tick columns of row 100 must sit where the offset puts them: strip
// x = window x - offset, a tick wherever that is a multiple of 10.
bool TicksAt(const std::vector<unsigned long>& pixels, int offset)
{
    for (int x = 1; x < 991; ++x) {
        const bool tick = (x - offset) % 10 == 0;
        if ((pixels[100 * 991 + x] == kBlack) != tick)
            return false;
    }
    return true;
}

int Flood(int events, char** command)
{
    Display* display = Open();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        Fail("the X server has no XTest");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    const pid_t child = Launch(command);
    const Window window = WaitForMap(display, child, deadline);
    WaitForFrame(display, window, kRulerProbe, deadline);

    int rootX = 0, rootY = 0;
    Window ignored;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY,
                          &ignored);
    // Grab at x 900 and end at x 263 of the window: a drag 637 pixels to
    // the left, well inside the drag's bounds, so the strip must end at
    // offset -637. Every motion stays left of the grab point.
    constexpr int kGrabX = 900, kY = 100, kEndX = 263, kOffset = kEndX - kGrabX;
    auto moveTo = [&](int x) { XTestFakeMotionEvent(display, -1, rootX + x, rootY + kY, 0); };

    moveTo(kGrabX);
    XSync(display, False);
    const std::vector<unsigned long> atZero = Viewport(display, window);
    XTestFakeButtonEvent(display, 1, True, 0);

    // The reference: the same drag in one step.
    moveTo(kEndX);
    XSync(display, False);
    const std::vector<unsigned long> reference =
        Settle(display, window, nullptr, atZero, std::chrono::seconds(10));
    if (!TicksAt(reference, kOffset))
        Fail("a one-step drag did not put the ticks where the offset says");
    moveTo(kGrabX);
    XSync(display, False);
    Settle(display, window, &atZero, atZero, std::chrono::seconds(10));

    // The flood: every motion somewhere else between x 100 and 899, the last
    // at the end point.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> anywhere(100, 899);
    const auto sendStart = Clock::now();
    for (int i = 0; i < events - 1; ++i) {
        int x = anywhere(random);
        if (x == kEndX)
            ++x;
        moveTo(x);
    }
    moveTo(kEndX);
    XSync(display, False);
    const double sent = MsSince(sendStart);
    const auto settleStart = Clock::now();
    Settle(display, window, &reference, atZero, std::chrono::seconds(30));
    const double settled = MsSince(settleStart);
    // And it stays there.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (Viewport(display, window) != reference)
        Fail("the strip moved on after it had settled");

    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    CloseAndWait(display, window, child);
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
    char** command = argv + separator + 1;
    const std::string mode = argv[1];
    if (mode == "firstframe" && separator == 3)
        return FirstFrame(argv[2], command);
    if (mode == "flood" && separator == 3)
        return Flood(std::atoi(argv[2]), command);
    std::fprintf(stderr, "xbench: unknown mode '%s'\n", mode.c_str());
    return 2;
}
