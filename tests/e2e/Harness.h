// End-to-end harness: a private X server, the program under test as a child
// process, real input events through XTest, and screenshots of the window.
//
// The program under test is a Target. Targets come from the command line of
// the test binary (CTest passes them; see tests/e2e/CMakeLists.txt):
//
//   --target-name=qt                  a label for messages and artifact files
//   --program=PATH                    the program, run with DISPLAY set
//   --program-arg=ARG                 (repeatable) its arguments
//   --reference=PATH                  the reference renderer (ruler_reference
//   --reference-arg=ARG               built for the same backend), run on the
//                                     same display; the harness appends the
//                                     output file's path
//   --env=NAME=VALUE                  (repeatable) added to both children
//   --dpi-setup=SHELL-COMMAND         run (by /bin/sh, with E2E_DPI and
//                                     DISPLAY set) before each child starts
//                                     when a test asks for another DPI, for
//                                     programs that do not read Xft.dpi
//   --dpi-change=SHELL-COMMAND        run (the same way) to tell the running
//                                     program that its monitor's DPI is now
//                                     E2E_DPI (it was E2E_DPI_FROM); without
//                                     it the desktop's way
//                                     is taken: Xft/DPI announced through
//                                     the XSETTINGS manager (xsettingsd)
//   --own-frame                       the program draws its window's frame
//                                     itself (Wine, unmanaged): the X window
//                                     is the whole window, and the client
//                                     area is found inside it on the screen
//
// The same values may come from the environment as RULER_E2E_TARGET_NAME,
// RULER_E2E_PROGRAM, RULER_E2E_REFERENCE, RULER_E2E_DPI_SETUP (single values
// only). To add a program, register the test binary once more in
// tests/e2e/CMakeLists.txt with another TEST_PREFIX and its own EXTRA_ARGS,
// e.g. for the Windows build run under Wine:
//   gtest_discover_tests(ruler_e2e TEST_PREFIX "e2e.wine." EXTRA_ARGS
//     --target-name=wine --program=/usr/lib/wine/wine64
//     --program-arg=<windows build>/app/ruler.exe
//     --reference=/usr/lib/wine/wine64
//     --reference-arg=<windows build>/tests/e2e/ruler_reference.exe
//     --env=WINEPREFIX=<private prefix> --env=WINEDEBUG=-all
//     "--dpi-setup=<command setting LogPixels to $E2E_DPI in the prefix>"
//     DISCOVERY_TIMEOUT 60 PROPERTIES LABELS e2e TIMEOUT 300)
// Every scenario then runs against that program too. The program's main
// window must be titled "Form1" and answer WM_DELETE_WINDOW.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Xlib's macros (None, Status, Bool...) stay out of the tests.
struct _XDisplay;

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Target {
    std::string Name = "program";
    std::vector<std::string> Command;
    std::vector<std::string> ReferenceCommand;
    std::vector<std::string> Environment;  // NAME=VALUE
    std::string DpiSetup;
    std::string DpiChange;
    bool OwnFrame = false;
};

// Reads the target from `argv` (removing what it uses) and the environment.
Target ParseTarget(int& argc, char** argv);
// The target the test binary was started for.
const Target& CurrentTarget();
void SetCurrentTarget(Target target);

// Where a failing test leaves its screenshots.
std::string ArtifactDirectory();
// `label` made safe for a file name, prefixed with the running test's name.
std::string ArtifactPath(const std::string& label, const std::string& extension);

// 0xRRGGBB pixels, row by row.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    Image() = default;
    Image(int width, int height, std::uint32_t fill = 0);
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    Image Crop(int x, int y, int width, int height) const;
    bool operator==(const Image&) const = default;

    void WritePpm(const std::string& path) const;
    static Image ReadPpm(const std::string& path);
    // Through ImageMagick; returns the path written, or "" when it failed.
    std::string SavePng(const std::string& path) const;
};

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Where a screenshot reaches past the screen's edges, which X keeps no
// pixels for: a colour the program never shows.
constexpr std::uint32_t kOffScreen = Rgb(255, 0, 255);

// A child process, ended (TERM, then KILL) when the object goes.
class Process {
public:
    // `environment` replaces the inherited one. `stdinPath`, if given, is
    // opened as standard input. `keepFd` is handed down as descriptor 3.
    // `outputPath`, if given, takes its standard output and error (appended):
    // whatever the child leaves running behind it (Wine's system processes
    // do) then holds that file open, not the test's own output, which the
    // test runner waits on to close.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& stdinPath = {}, int keepFd = -1, const std::string& outputPath = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int Pid() const { return Pid_; }
    bool Running();
    // The exit status (as a shell reports it: 128 + signal for a signal), or
    // nothing if the process is still running after `timeout`.
    std::optional<int> Wait(Clock::duration timeout);
    void Stop();

private:
    int Pid_ = -1;
    std::optional<int> Status_;
};

// Runs a command to completion; returns its exit status (-1 on timeout,
// after killing it).
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               Clock::duration timeout, const std::string& stdinPath = {},
               const std::string& outputPath = {});

// The target's children write to log files among the artifacts; this one
// is shown in the test's output when the running test has failed, and is
// removed either way.
void ShowLogIfFailed(const std::string& path, const std::string& what);

// The current environment with `overrides` (NAME=VALUE) applied.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides);

struct ServerOptions {
    int Width = 1920;
    int Height = 1080;
    bool WindowManager = false;
    int Dpi = 96;  // merged as Xft.dpi
    // An XSETTINGS manager announcing Dpi as Xft/DPI, as desktops run one.
    bool XSettings = false;
};

// A private Xvfb (display number picked by the server itself, so parallel
// tests never collide), optionally with openbox managing windows.
class XServer {
public:
    explicit XServer(const ServerOptions& options = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Name() const { return Name_; }  // ":N"
    _XDisplay* Display() const { return Display_; }
    const ServerOptions& Options() const { return Options_; }
    // The current environment with DISPLAY pointing here.
    std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra = {}) const;
    // Has the XSETTINGS manager announce another Xft/DPI (it must run).
    void AnnounceDpi(int dpi);

private:
    ServerOptions Options_;
    std::unique_ptr<Process> Xvfb_;
    std::unique_ptr<Process> WindowManager_;
    std::unique_ptr<Process> XSettings_;
    std::string XSettingsConfig_;
    void WriteXSettings(int dpi) const;
    std::string Name_;
    _XDisplay* Display_ = nullptr;
};

// The full strip as rendered by the target's reference tool, and what a
// viewport must show for a given offset of the strip.
class Reference {
public:
    Reference(Image strip, std::uint32_t outside) : Strip_(std::move(strip)), Outside_(outside) {}
    // Renders (once per display setup and target) through the target's
    // reference command on `server`.
    static const Reference& For(const XServer& server, const Target& target);

    const Image& Strip() const { return Strip_; }
    // The viewport (`width` x `height`) with the strip's left end at x =
    // `offset`: strip column c appears at x = offset + c; beyond the strip
    // the viewport colour shows. Rows below the strip are not part of it.
    Image Viewport(int offset, int width, int height) const;
    // The offset at which `viewport` (rows 0 .. strip height - 1) matches the
    // strip exactly, if there is one, searched over every offset that shows
    // at least one strip column.
    std::optional<int> FindOffset(const Image& viewport) const;

private:
    Image Strip_;
    std::uint32_t Outside_;
    mutable std::map<std::uint64_t, std::vector<int>> ColumnsByHash_;
    std::uint64_t ColumnHash(const Image& image, int x) const;
};

struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << p.X << "x" << p.Y;
}

struct CursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::string Name;                  // empty when the cursor has none
    std::vector<std::uint32_t> Argb;  // as XFixes reports it
    bool operator==(const CursorImage& other) const
    {
        return Width == other.Width && Height == other.Height && HotX == other.HotX &&
               HotY == other.HotY && Argb == other.Argb;
    }
    // The bounding box of its visible pixels.
    int InkWidth() const;
    int InkHeight() const;
    std::string Describe() const;
};

// The program under test, running on a server, and its main window.
class Session {
public:
    Session(XServer& server, const Target& target, const std::string& caption = "Form1");
    ~Session();

    unsigned long Client() const { return Client_; }
    Process& Program() { return *Program_; }
    // The client area's size and its top-left corner on the screen.
    Point ClientSize() const;
    Point ClientOrigin() const;
    // The whole window, frame included, on the screen (for a program that
    // draws its own frame; otherwise the client area).
    Point WindowOrigin() const;
    Point WindowSize() const;

    // The client area; what of it lies off the screen is kOffScreen.
    Image Screenshot() const;
    // Waits (bounded) until `done` holds for a fresh screenshot; returns the
    // last screenshot taken either way.
    Image WaitFor(const std::function<bool(const Image&)>& done,
                  Clock::duration timeout = 10s) const;
    // Waits until the program has handled everything sent so far and its
    // window has stopped changing (bounded).
    Image Settle() const;

    // Pointer and buttons, in client coordinates unless said otherwise.
    void MoveTo(int x, int y) const;
    void MoveToScreen(int x, int y) const;
    void Press(unsigned button = 1) const;
    void Release(unsigned button = 1) const;
    // Moves in `steps` equal parts from wherever the pointer is.
    void GlideTo(int x, int y, int steps = 8) const;
    Point Pointer() const;  // in client coordinates
    CursorImage Cursor() const;
    // A key pressed and released, by its keysym's name ("Right", "Next").
    void Key(const std::string& keysym) const;

    // Another program's window, mapped at the screen's bottom-right corner
    // and made the active one, as a user switching to another program
    // does; it stays until the session ends. Waits until it holds the
    // keyboard focus.
    void ActivateAnotherWindow();
    // Asks for another client-area size as a user would: through the window
    // manager (a configure request, as xdotool windowsize sends) or, where
    // the program draws its own frame, by dragging the frame's bottom-right
    // corner outwards. Returns the client area's size once things settle.
    Point RequestClientSize(Point size);

    // Maximized or restored, as a user does it: through the window manager
    // (_NET_WM_STATE) or, where the program draws its own frame, by a
    // double click on its caption. Waits until the client area's size has
    // changed from what it was; returns the new size.
    Point SetMaximized(bool on);
    // Tells the program that its monitor's DPI is now `dpi` (see
    // --dpi-change) and waits until its client area's size has changed;
    // returns the new size.
    Point ChangeDpi(int dpi);
    // Asks the window to close as the window manager's close button does;
    // returns the program's exit status.
    std::optional<int> Close(Clock::duration timeout = 10s);

private:
    XServer& Server_;
    const Target& Target_;
    _XDisplay* Display_;
    std::string Log_;  // the program's output
    std::unique_ptr<Process> Program_;
    int Dpi_;                   // the monitor's, as last told
    unsigned long Client_ = 0;  // the program's X window
    // Where the client area lies inside that window: all of it, unless the
    // program draws its own frame.
    Point Inset_;
    Point InsetSize_;
    unsigned long Other_ = 0;  // ActivateAnotherWindow's
    void Sync() const;
    void Ping() const;
    Point WaitForNewSize(Point before);
    // Finds the client area inside a window with a frame of the program's
    // own drawing, from its pixels.
    void LocateClientArea();
};

}  // namespace e2e
