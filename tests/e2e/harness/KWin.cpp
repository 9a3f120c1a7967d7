// The compositor's KWin half: windows found, closed and maximized through
// KWin's scripting (a script loaded over D-Bus, which prints its answer to
// KWin's log), pixels read through its screenshot interface.
#include "tests/e2e/harness/Sway.h"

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

std::string Compositor::KWinScript(const std::string& appId, const std::string& body) const
{
    static int scripts = 0;
    const std::string name = "ruler" + std::to_string(getpid()) + "_" + std::to_string(++scripts);
    const std::string path = RuntimeDir_ + "/" + name + ".js";
    {
        // KWin 5 lists its windows as clients, KWin 6 as windows.
        std::ofstream out(path);
        out << "(function () {\n"
            << "  var all = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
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
    const auto environment = EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + Bus_});
    const auto call = [&](const std::string& object, const std::string& method,
                          const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"gdbus", "call", "--session", "--dest", "org.kde.KWin",
                                            "--object-path", object, "--method", method};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunForOutput(command, environment, 20s, "gdbus");
    };
    const auto loaded = call("/Scripting", "org.kde.kwin.Scripting.loadScript", {path, name});
    if (loaded.Status != 0)
        Fail("KWin did not load a script:\n" + loaded.Text);
    // KWin 6 runs a loaded script when told to; KWin 5 when scripting starts.
    std::string id;
    for (const char c : loaded.Text)
        if (c >= '0' && c <= '9')
            id += c;
    if (call("/Scripting/Script" + id, "org.kde.kwin.Script.run", {}).Status != 0)
        call("/Scripting", "org.kde.kwin.Scripting.start", {});
    std::optional<std::string> said;
    WaitUntil(10s, 20ms, [&] { return (said = PrintedLine(Log_, name)).has_value(); });
    call("/Scripting", "org.kde.kwin.Scripting.unloadScript", {name});
    std::filesystem::remove(path);
    if (!said)
        Fail("KWin's script " + name + " printed nothing");
    return *said;
}

std::optional<WaylandWindow> Compositor::FindKWinWindow(const std::string& appId) const
{
    // The buffer is the content area: KWin draws the frame around it.
    std::istringstream words(KWinScript(
        appId, "var g = w.bufferGeometry; "
               "said.push(g.x, g.y, g.width, g.height, w.active, w.minimized, "
               "encodeURIComponent(w.caption)); break;"));
    double x, y, width, height;
    std::string active, minimized, title;
    words >> x >> y >> width >> height >> active >> minimized >> title;
    if (words.fail())
        return std::nullopt;
    WaylandWindow window;
    window.Origin = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    window.Size = {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    window.Focused = active == "true";
    window.Minimized = minimized == "true";
    // The caption came percent-encoded, as one word.
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '%' && i + 2 < title.size()) {
            window.Title += static_cast<char>(std::stoi(title.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            window.Title += title[i];
        }
    }
    return window;
}

std::string Compositor::WhyNoPixels() const
{
    if (Options_.Kind != CompositorKind::KWin)
        return "";
    const auto [status, text] = RunForOutput(
        {"gdbus", "introspect", "--session", "--dest", "org.kde.KWin", "--object-path", "/org/kde/KWin/ScreenShot2"},
        EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + Bus_}), 20s, "gdbus");
    if (status == 0 && text.find("org.kde.KWin.ScreenShot2") != std::string::npos)
        return "";
    // KWin 6 composites with OpenGL only on a GPU's render node; without,
    // it paints with QPainter, and its screenshot effect needs OpenGL.
    return "KWin offers no screenshots here (no org.kde.KWin.ScreenShot2): it composites without OpenGL" +
           std::string(std::filesystem::exists("/dev/dri") ? "" : " (no GPU: /dev/dri is missing)");
}

void Compositor::SetMaximized(const std::string& appId, bool maximized) const
{
    if (Options_.Kind != CompositorKind::KWin)
        Fail("windows are maximized by the compositor only on KWin");
    const std::string both = maximized ? "true" : "false";
    KWinScript(appId, "w.setMaximize(" + both + ", " + both + ");");
}

void Compositor::SetMinimized(const std::string& appId, bool minimized) const
{
    if (Options_.Kind != CompositorKind::KWin)
        Fail("windows are minimized by the compositor only on KWin");
    KWinScript(appId, std::string("w.minimized = ") + (minimized ? "true" : "false") + ";");
    const bool done = WaitUntil(10s, 50ms, [&] {
        const auto window = FindKWinWindow(appId);
        return window && window->Minimized == minimized;
    });
    if (!done)
        Fail(std::string("KWin did not ") + (minimized ? "minimize" : "show again") + " the window");
}

Image Compositor::CaptureThroughKWin(Point origin, Point size) const
{
    // KWin takes the region in logical units and gives it in device pixels;
    // the region is taken on logical edges around ours and ours cut out.
    const int left = static_cast<int>(std::floor(origin.X / Scale_.Factor()));
    const int top = static_cast<int>(std::floor(origin.Y / Scale_.Factor()));
    const int right = static_cast<int>(std::ceil((origin.X + size.X) / Scale_.Factor()));
    const int bottom = static_cast<int>(std::ceil((origin.Y + size.Y) / Scale_.Factor()));
    const std::string path = ArtifactPath("capture", "ppm");
    const auto [status, text] = RunForOutput(
        {Options_.ScreenshotProgram, std::to_string(left), std::to_string(top), std::to_string(right - left),
         std::to_string(bottom - top), path},
        EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + Bus_}), 20s, "kwin_capture");
    if (status != 0)
        Fail("kwin_capture failed with status " + std::to_string(status) + ":\n" + text);
    const Image grabbed = Image::ReadPpm(path);
    std::filesystem::remove(path);
    Image region(size.X, size.Y, kOffScreen);
    const Point start = Scale_.ToDevice(Point{left, top});
    for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) {
            const int gx = origin.X + x - start.X;
            const int gy = origin.Y + y - start.Y;
            if (gx >= 0 && gy >= 0 && gx < grabbed.Width && gy < grabbed.Height)
                region.At(x, y) = grabbed.At(gx, gy);
        }
    return region;
}

}  // namespace e2e
