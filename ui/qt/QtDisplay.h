// Whether the program has a desktop to show its window on.
//
// Qt aborts the process (SIGABRT, a core dump where they are kept) when no
// window system plugin can start, after several lines of plugin diagnostics
// that do not tell a user what is wrong. The backend asks first, the way Qt
// will look, and ends with one plain line instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ui::qt {

// The environment variables that decide which display Qt opens. Unset and
// empty are the same to every one of them.
struct DisplayEnvironment {
    std::optional<std::string> Platform;     // QT_QPA_PLATFORM
    std::optional<std::string> X;            // DISPLAY
    std::optional<std::string> Wayland;      // WAYLAND_DISPLAY
    std::optional<std::string> SessionType;  // XDG_SESSION_TYPE
    std::optional<std::string> RuntimeDir;   // XDG_RUNTIME_DIR

    static DisplayEnvironment OfThisProcess();
};

// How a display is tried: each answers whether a connection could be made.
struct DisplayProbes {
    std::function<bool(const std::string& display)> OpenX;  // to the screen it names, too
    std::function<bool(const std::string& socketPath)> OpenWayland;

    // Connections to the real X server and Wayland compositor, closed again
    // at once.
    static DisplayProbes OfThisSystem();
};

// Nothing when Qt can open a display (or was asked for a platform that
// needs none, such as offscreen); otherwise what was tried, as one line
// for the user without the program's name.
std::optional<std::string> MissingDisplay(const DisplayEnvironment& environment,
                                          const DisplayProbes& probes);

// The line for a QT_QPA_PLATFORM that names only window system plugins for
// which `installed` says no (Qt would abort, in its own words, after
// listing the ones it has); nothing when it is unset or names one there is.
std::optional<std::string> UnknownPlatform(const DisplayEnvironment& environment,
                                           const std::function<bool(const std::string& name)>& installed);

// The toolkit and the libraries under it abort when they cannot open the
// files, sockets and pipes they need. The soft limit on open files is
// raised to `needed` where the hard limit allows; where it does not, the
// line to end with.
std::optional<std::string> TooFewFiles(unsigned long needed);

}  // namespace ui::qt
