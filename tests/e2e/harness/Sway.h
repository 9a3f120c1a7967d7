// A private Wayland compositor for a test, started by the scripts'
// tools/wayland-session: sway, headless, with a configuration of our own (as
// an unprivileged account of its own); KWin on its virtual output, driven
// through its scripting and read through its screenshot interface
// (harness/KWin.h); or mutter, headless, driven and read through its
// remote desktop and screen cast (harness/Mutter.h).
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/KWin.h"
#include "tests/e2e/harness/Mutter.h"
#include "tests/e2e/harness/OutputScale.h"
#include "tests/e2e/harness/Process.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

enum class CompositorKind { Sway, KWin, Mutter };

inline std::ostream& operator<<(std::ostream& out, CompositorKind kind)
{
    return out << (kind == CompositorKind::KWin     ? "KWin"
                   : kind == CompositorKind::Mutter ? "mutter"
                                                    : "sway");
}

struct CompositorOptions {
    CompositorKind Kind = CompositorKind::Sway;
    // The output's mode, in device pixels; the layout is this divided by
    // the scale. Both are whole multiples of the grid at every scale the
    // scenarios use (1, 1.25, 1.5, 1.75, 2), so that the layout's edges are
    // device pixels and the pointer's absolute positions map exactly.
    int Width = 2520;
    int Height = 1050;
    double Scale = 1;
    // KWin: the program allowed to take its screenshots (kwin_capture).
    std::string ScreenshotProgram;
};

// A window as the compositor reports it: its content area in logical
// coordinates of the layout.
struct WaylandWindow {
    Point Origin;
    Point Size;
    bool Focused = false;
    bool Minimized = false;  // KWin only
    std::string Title;
};

class Compositor {
public:
    explicit Compositor(const CompositorOptions& options = {});
    // Asks sway to exit, and makes sure it has.
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    CompositorKind Kind() const { return Options_.Kind; }
    std::string Name() const;
    OutputScale Scale() const { return Scale_; }
    Point OutputSize() const { return {Options_.Width, Options_.Height}; }
    // The current environment with the compositor's socket named (by its
    // path, so that the client keeps a runtime directory of its own, as a
    // client of another user's compositor does) and no X display.
    std::vector<std::string> ClientEnvironment(const std::vector<std::string>& extra = {}) const;
    // A theme of invisible cursors: the compositor draws the cursor into
    // the picture a screenshot reads, so clients are given this one too.
    const std::string& CursorPath() const { return CursorPath_; }

    // swaymsg with these arguments; fails unless it succeeds. Returns its
    // output.
    std::string Message(const std::vector<std::string>& arguments) const;
    // The reply to an IPC query of `type` (get_tree, get_outputs...) run
    // through jq with these arguments.
    std::string Query(const std::string& type, const std::vector<std::string>& jq) const;
    // The output's scale changed, as a user does in the display settings;
    // returns once sway reports it.
    void SetScale(OutputScale scale);
    // The first window with this app_id in sway's tree, if there is one.
    std::optional<WaylandWindow> FindWindow(const std::string& appId) const;
    // Closes the window as the compositor's close binding does.
    void CloseWindow(const std::string& appId) const;
    // The window maximized or restored as the compositor's own binding does
    // (KWin only).
    void SetMaximized(const std::string& appId, bool maximized) const;
    void SetMinimized(const std::string& appId, bool minimized) const;
    // A region of the output, in device pixels, through KWin's screenshots
    // or mutter's screen cast.
    Image CaptureThroughKWin(Point origin, Point size) const;
    Image CaptureThroughMutter(Point origin, Point size) const;
    // mutter's screen cast, which the input client made (its PipeWire node).
    void UseScreenCast(const std::string& node);
    // Why the harness cannot read this compositor's pixels; "" when it can.
    std::string WhyNoPixels() const;

private:
    CompositorOptions Options_;
    OutputScale Scale_;
    std::string RuntimeDir_;        // sway's, owned by its account
    std::string ClientRuntimeDir_;  // the clients', owned by us
    std::string CursorPath_;
    std::string Socket_;  // the Wayland socket's path
    std::string IpcSocket_;
    std::string Log_;  // sway's own output
    std::string Bus_;  // KWin's or mutter's session bus
    std::unique_ptr<CastReader> Cast_;
    KWinSession KWin() const;
};

}  // namespace e2e
