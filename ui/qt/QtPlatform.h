// Which window system plugin Qt will take, foretold before Qt starts from
// what Qt reads to choose it: QT_QPA_PLATFORM, the display variables, the
// session type, the runtime directory and the plugins installed. The
// start-up checks act on this prediction; once the application object
// exists, RunningWindowSystem (QtRuntime.h) says what Qt did take.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ui::qt {

// The environment variables that decide which plugin Qt takes and which
// display it opens. Unset and empty are the same to every one of them.
struct DisplayEnvironment {
    std::optional<std::string> Platform;     // QT_QPA_PLATFORM
    std::optional<std::string> X;            // DISPLAY
    std::optional<std::string> Wayland;      // WAYLAND_DISPLAY
    std::optional<std::string> SessionType;  // XDG_SESSION_TYPE
    std::optional<std::string> RuntimeDir;   // XDG_RUNTIME_DIR

    static DisplayEnvironment OfThisProcess();
};

// Whether a window system plugin answers to a name.
using PluginLookup = std::function<bool(const std::string& name)>;

// The lookup Qt will make: where Qt looks for the plugins, by the keys each
// declares; read from the files, none loaded.
bool PlatformPluginInstalled(const std::string& name);

// Where Qt's Wayland plugin looks for its compositor.
struct WaylandSocket {
    std::string Name;                      // WAYLAND_DISPLAY, else the client library's "wayland-0"
    std::optional<std::string> Directory;  // the runtime directory a name is looked for in
    std::optional<std::string> Path;       // none: a name, and no runtime directory to find it in
    bool OnlyTheSessionSays = false;       // neither WAYLAND_DISPLAY nor QT_QPA_PLATFORM led here
};

struct PlatformPrediction {
    std::optional<std::string> Requested;  // QT_QPA_PLATFORM, when set
    // Every plugin QT_QPA_PLATFORM names is missing: Qt aborts.
    bool NoneInstalled = false;
    // Qt may take a plugin that opens neither an X nor a Wayland display
    // (offscreen, minimal, vnc, a framebuffer), or is asked for none by
    // name: whether it can start is Qt's to judge.
    bool MayTakeAnother = false;
    bool MayTakeX11 = false;
    std::optional<std::string> XDisplay;  // the X display it opens; none: DISPLAY is not set
    bool MayTakeWayland = false;
    // None: nothing leads the plugin to a compositor.
    std::optional<WaylandSocket> Wayland;
};

// The one prediction of Qt's choice. `installed` is asked only about the
// plugins QT_QPA_PLATFORM names, in its order, until one is there.
PlatformPrediction PredictPlatform(const DisplayEnvironment& environment,
                                   const PluginLookup& installed);

}  // namespace ui::qt
