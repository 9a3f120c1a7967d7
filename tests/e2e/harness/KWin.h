// KWin driven from outside, as the compositor of a test: windows found,
// closed, maximized and minimized through its scripting (a script loaded
// over D-Bus, which prints its answer to KWin's log), pixels read through
// its screenshot interface.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/OutputScale.h"

#include <optional>
#include <string>

namespace e2e {

// What a running KWin is reached by.
struct KWinSession {
    std::string Bus;                // its session bus
    std::string Directory;          // where the scripts are written
    std::string Log;                // its output, which the scripts print to
    std::string ScreenshotProgram;  // kwin_capture, allowed to take screenshots
};

// A window as KWin reports it: its content area in logical coordinates.
struct KWinWindow {
    Point Origin;
    Point Size;
    bool Active = false;
    bool Minimized = false;
    std::string Caption;
};

// Runs `body` for each window with this app_id (as `w`), which may push
// words onto `said`; returns them, as the script printed them on one line.
std::string RunKWinScript(const KWinSession& kwin, const std::string& appId,
                          const std::string& body);
std::optional<KWinWindow> FindKWinWindow(const KWinSession& kwin, const std::string& appId);
void SetKWinMaximized(const KWinSession& kwin, const std::string& appId, bool maximized);
// Returns once KWin reports the window so.
void SetKWinMinimized(const KWinSession& kwin, const std::string& appId, bool minimized);
void CloseKWinWindow(const KWinSession& kwin, const std::string& appId);
// Why this KWin takes no screenshots; "" when it takes them.
std::string WhyKWinTakesNoScreenshots(const KWinSession& kwin);
// A region of the output, in device pixels.
Image CaptureKWin(const KWinSession& kwin, OutputScale scale, Point origin, Point size);

}  // namespace e2e
