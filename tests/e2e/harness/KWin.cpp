/*
 * Drives KWin by running small generated scripts in it and by calling a separate screenshot
 * program. RunKWinScript is the base of the window functions: it writes a script, loads and starts
 * it with gdbus on the session's bus, then polls KWin's log for the line the script prints.
 * FindKWinWindow parses such a line, and SetKWinMinimized polls FindKWinWindow until the state
 * matches. CaptureKWin goes through a temporary PPM file instead and cuts the wanted device pixels
 * out of it.
 */
#include "tests/e2e/harness/KWin.h"

#include "tests/e2e/harness/Process.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/Wait.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// One line of KWin's log that a script printed after `mark`.
std::optional<std::string> PrintedLine(const std::string& log, const std::string& mark)
{
    // The log is read afresh on each call, since KWin may have added to it. The space closing the
    // prefix keeps ruler12_1 from matching ruler12_10. A script with nothing to say still prints
    // its name and the space, so it gives an empty string, not nullopt.
    std::istringstream lines(ReadText(log));
    const std::string prefix = "js: " + mark + " ";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(prefix);
        if (at != std::string::npos)
            return line.substr(at + prefix.size());
    }
    return std::nullopt;
}

}  // namespace

std::string RunKWinScript(const KWinSession& kwin, const std::string& appId,
                          const std::string& body)
{
    // The log keeps the lines of earlier scripts, so a name must not come twice: the process id
    // separates test processes, the counter the calls within one.
    static int scripts = 0;
    const std::string name = "ruler" + std::to_string(getpid()) + "_" + std::to_string(++scripts);
    const std::string path = kwin.Directory + "/" + name + ".js";
    {
        // KWin 5 lists its windows as clients, KWin 6 as windows.
        std::ofstream out(path);
        // The body is pasted inside the loop, so it may use break to stop at the first matching
        // window. The print comes after the loop and runs even when no window matched.
        out << "(function () {\n"
            << "  var all = workspace.windowList ? workspace.windowList() : "
               "workspace.clientList();\n"
            << "  var said = [];\n"
            << "  for (var i = 0; i < all.length; ++i) {\n"
            << "    var w = all[i];\n"
            << "    if (w.resourceClass != \"" << appId << "\") continue;\n"
            << "    " << body << "\n"
            << "  }\n"
            << "  print(\"" << name << " \" + said.join(\" \"));\n"
            << "})();\n";
        if (!out)
            Fail("cannot write " + path);
    }
    const auto environment = EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + kwin.Bus});
    const auto call = [&](const std::string& object, const std::string& method,
                          const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"gdbus",  "call",         "--session",
                                            "--dest", "org.kde.KWin", "--object-path",
                                            object,   "--method",     method};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunForOutput(command, environment, 20s, "gdbus");
    };
    const auto loaded = call("/Scripting", "org.kde.kwin.Scripting.loadScript", {path, name});
    if (loaded.Status != 0)
        Fail("KWin did not load a script:\n" + loaded.Text);
    // KWin 6 runs a loaded script when told to; KWin 5 when scripting starts.
    std::string id;
    // The digits of gdbus's reply are the script's number: (3,) leaves 3, which makes the object
    // path /Scripting/Script3.
    for (const char c : loaded.Text)
        if (c >= '0' && c <= '9')
            id += c;
    if (call("/Scripting/Script" + id, "org.kde.kwin.Script.run", {}).Status != 0)
        call("/Scripting", "org.kde.kwin.Scripting.start", {});
    std::optional<std::string> said;
    // The script is unloaded and its file removed whether or not the answer came in time; only
    // then does a missing answer fail.
    WaitUntil(10s, 20ms, [&] { return (said = PrintedLine(kwin.Log, name)).has_value(); });
    call("/Scripting", "org.kde.kwin.Scripting.unloadScript", {name});
    std::filesystem::remove(path);
    if (!said)
        Fail("KWin's script " + name + " printed nothing");
    return *said;
}

std::optional<KWinWindow> FindKWinWindow(const KWinSession& kwin, const std::string& appId)
{
    // The buffer is the content area: KWin draws the frame around it.
    std::istringstream words(
        RunKWinScript(kwin, appId,
                      "var g = w.bufferGeometry; "
                      "said.push(g.x, g.y, g.width, g.height, w.active, w.minimized, "
                      "encodeURIComponent(w.caption)); break;"));
    // The words are read in the order the script pushed them. When no window matches there are
    // none, the first read fails and the result is nullopt.
    double x, y, width, height;
    std::string active, minimized, title;
    words >> x >> y >> width >> height >> active >> minimized >> title;
    if (words.fail())
        return std::nullopt;
    KWinWindow window;
    // Geometry may be fractional under scaling, so it is read as double and rounded to the nearest
    // integer: 10.6 becomes 11.
    window.Origin = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    window.Size = {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    window.Active = active == "true";
    window.Minimized = minimized == "true";
    // The caption came percent-encoded, as one word.
    for (std::size_t i = 0; i < title.size(); ++i) {
        // Each %XX gives one byte, so %20 becomes a space, and a UTF-8 character is put together
        // from several of them. The loop's own step passes the percent sign, the added 2 its
        // digits.
        if (title[i] == '%' && i + 2 < title.size()) {
            window.Caption += static_cast<char>(std::stoi(title.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            window.Caption += title[i];
        }
    }
    return window;
}

std::string WhyKWinTakesNoScreenshots(const KWinSession& kwin)
{
    const auto [status, text] =
        RunForOutput({"gdbus", "introspect", "--session", "--dest", "org.kde.KWin", "--object-path",
                      "/org/kde/KWin/ScreenShot2"},
                     EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + kwin.Bus}), 20s, "gdbus");
    // The text is searched as well as the status, because the introspection must name the
    // interface itself.
    if (status == 0 && text.find("org.kde.KWin.ScreenShot2") != std::string::npos)
        return "";
    // KWin 6 composites with OpenGL only on a GPU's render node; without,
    // it paints with QPainter, and its screenshot effect needs OpenGL.
    return "KWin offers no screenshots here (no org.kde.KWin.ScreenShot2): it composites without "
           "OpenGL" +
           std::string(std::filesystem::exists("/dev/dri") ? "" : " (no GPU: /dev/dri is missing)");
}

void SetKWinMaximized(const KWinSession& kwin, const std::string& appId, bool maximized)
{
    const std::string both = maximized ? "true" : "false";
    RunKWinScript(kwin, appId, "w.setMaximize(" + both + ", " + both + ");");
}

void CloseKWinWindow(const KWinSession& kwin, const std::string& appId)
{
    // This returns once the script has printed; it does not wait for the window to go.
    RunKWinScript(kwin, appId, "w.closeWindow();");
}

void SetKWinMinimized(const KWinSession& kwin, const std::string& appId, bool minimized)
{
    RunKWinScript(kwin, appId,
                  std::string("w.minimized = ") + (minimized ? "true" : "false") + ";");
    // The script's answer only shows that the property was assigned, so the state is asked for
    // again until it matches. A window that is not found counts as not there yet.
    const bool done = WaitUntil(10s, 50ms, [&] {
        const auto window = FindKWinWindow(kwin, appId);
        return window && window->Minimized == minimized;
    });
    if (!done)
        Fail(std::string("KWin did not ") + (minimized ? "minimize" : "show again") +
             " the window");
}

Image CaptureKWin(const KWinSession& kwin, OutputScale scale, Point origin, Point size)
{
    // KWin takes the region in logical units and gives it in device pixels;
    // the region is taken on logical edges around ours and ours cut out.
    const int left = static_cast<int>(std::floor(origin.X / scale.Factor()));
    // The near edges round down and the far ones up, so the grab covers the whole region. At
    // factor 1.5, an origin of 10 and a size of 100 give 6 (from 6.67) and 74 (from 73.33), a grab
    // 68 logical units wide.
    const int top = static_cast<int>(std::floor(origin.Y / scale.Factor()));
    const int right = static_cast<int>(std::ceil((origin.X + size.X) / scale.Factor()));
    const int bottom = static_cast<int>(std::ceil((origin.Y + size.Y) / scale.Factor()));
    const std::string path = ArtifactPath("capture", "ppm");
    const auto [status, text] = RunForOutput(
        {kwin.ScreenshotProgram, std::to_string(left), std::to_string(top),
         std::to_string(right - left), std::to_string(bottom - top), path},
        EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + kwin.Bus}), 20s, "kwin_capture");
    if (status != 0)
        Fail("kwin_capture failed with status " + std::to_string(status) + ":\n" + text);
    const Image grabbed = Image::ReadPpm(path);
    std::filesystem::remove(path);
    // Pixels the grab does not cover keep this colour, so the result has the requested size in any
    // case.
    Image region(size.X, size.Y, kOffScreen);
    const Point start = scale.ToDevice(Point{left, top});
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) {
            // Device coordinates within the grab: the offset from its rounded-out corner, taken
            // back to device pixels.
            const int gx = origin.X + x - start.X;
            const int gy = origin.Y + y - start.Y;
            if (gx >= 0 && gy >= 0 && gx < grabbed.Width && gy < grabbed.Height)
                region.At(x, y) = grabbed.At(gx, gy);
        }
    return region;
}

}  // namespace e2e
