// A private Wayland compositor for a test: sway, headless, with a
// configuration of our own, started by the scripts' tools/wayland-session
// (as an unprivileged account of its own).
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/OutputScale.h"
#include "tests/e2e/harness/Process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct CompositorOptions {
    // The output's mode, in device pixels; the layout is this divided by
    // the scale. Both are whole multiples of the grid at every scale the
    // scenarios use (1, 1.25, 1.5, 1.75, 2), so that the layout's edges are
    // device pixels and the pointer's absolute positions map exactly.
    int Width = 2520;
    int Height = 1050;
    double Scale = 1;
};

// A window as sway's tree reports it: its content area in logical
// coordinates of the layout.
struct WaylandWindow {
    Point Origin;
    Point Size;
    bool Focused = false;
};

class Compositor {
public:
    explicit Compositor(const CompositorOptions& options = {});
    // Asks sway to exit, and makes sure it has.
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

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

private:
    CompositorOptions Options_;
    OutputScale Scale_;
    std::string RuntimeDir_;       // sway's, owned by its account
    std::string ClientRuntimeDir_; // the clients', owned by us
    std::string CursorPath_;
    std::string Socket_;           // the Wayland socket's path
    std::string IpcSocket_;
    std::string Log_;              // sway's own output
};

}  // namespace e2e
