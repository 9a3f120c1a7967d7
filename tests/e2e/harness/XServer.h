// The X server a test runs on, and what runs with it: the window manager,
// the X resources and the XSETTINGS manager.
#pragma once

#include "tests/e2e/harness/Process.h"

#include <memory>
#include <string>
#include <vector>

// Xlib's macros (None, Status, Bool...) stay out of the tests.
struct _XDisplay;

namespace e2e {

struct ServerOptions {
    int Width = 1920;
    int Height = 1080;
    bool WindowManager = false;
    // With WindowManager: a desktop's own instead of openbox ("mutter",
    // "kwin", "xfwm4"; tools/xvfb-session --desktop-wm).
    std::string Desktop;
    int Dpi = 96;  // merged as Xft.dpi
    // An XSETTINGS manager announcing Dpi as Xft/DPI, as desktops run one.
    bool XSettings = false;
};

// A private Xvfb (display number picked by the server itself, so parallel
// tests never collide), optionally with openbox managing windows: the
// scripts' tools/xvfb-session, run for the test.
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
    // Every window on the server, with its name, size and map state
    // (xwininfo's tree), and the properties of the one named Form1, for the
    // message of a test that found none shown.
    std::string WindowTree() const;

private:
    ServerOptions Options_;
    std::unique_ptr<Process> Session_;  // tools/xvfb-session: Xvfb and openbox
    std::string Log_;
    std::unique_ptr<Process> XSettings_;
    std::string XSettingsConfig_;
    void WriteXSettings(int dpi) const;
    std::string Name_;
    _XDisplay* Display_ = nullptr;
};

}  // namespace e2e
