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

#include "ui/qt/QtPlatform.h"

namespace ui::qt {

// How a display is tried: each answers whether a connection could be made.
struct DisplayProbes {
    std::function<bool(const std::string& display)> OpenX;  // to the screen it names, too
    std::function<bool(const std::string& socketPath)> OpenWayland;

    // Connections to the real X server and Wayland compositor, closed again
    // at once.
    static DisplayProbes OfThisSystem();
};

// Nothing when Qt can open a display for the plugin it will take (or may
// take one that needs none, such as offscreen); otherwise what was tried,
// as one line for the user without the program's name.
std::optional<std::string> MissingDisplay(const PlatformPrediction& platform,
                                          const DisplayProbes& probes);

// The line for a QT_QPA_PLATFORM that names only window system plugins
// that are not installed (Qt would abort, in its own words, after listing
// the ones it has); nothing when it is unset or names one there is.
std::optional<std::string> UnknownPlatform(const PlatformPrediction& platform);

}  // namespace ui::qt
