#include "tests/e2e/harness/Sway.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

std::string MakeDirectory(const std::string& pattern)
{
    std::string path = "/tmp/" + pattern + ".XXXXXX";
    if (mkdtemp(path.data()) == nullptr)
        Fail("cannot make a directory under /tmp");
    return path;
}

// An Xcursor file: one fully transparent 1x1 image of the nominal size 24.
void WriteBlankCursor(const std::string& path)
{
    std::vector<std::uint32_t> words = {
        0x72756358,                                    // "Xcur"
        16,         0x10000,    1,                     // header size, version, one entry
        0xfffd0002, 24,         28,                    // the entry: an image, size 24, at byte 28
        36,         0xfffd0002, 24, 1, 1, 1, 0, 0, 0,  // image header: 1x1, hot spot 0,0
        0,                                             // its one pixel, transparent
    };
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(words.data()),
              static_cast<std::streamsize>(words.size() * sizeof(std::uint32_t)));
    if (!out)
        Fail("cannot write " + path);
}

// The names toolkits and sway look cursors up by, all of them blank.
void WriteBlankCursorTheme(const std::string& root)
{
    const std::string dir = root + "/blank/cursors";
    std::filesystem::create_directories(dir);
    WriteBlankCursor(dir + "/left_ptr");
    for (const char* name : {"default",
                             "arrow",
                             "top_left_arrow",
                             "left_arrow",
                             "size_hor",
                             "sb_h_double_arrow",
                             "h_double_arrow",
                             "ew-resize",
                             "col-resize",
                             "e-resize",
                             "w-resize",
                             "size_ver",
                             "sb_v_double_arrow",
                             "v_double_arrow",
                             "ns-resize",
                             "row-resize",
                             "n-resize",
                             "s-resize",
                             "text",
                             "xterm",
                             "ibeam",
                             "pointer",
                             "hand1",
                             "hand2",
                             "pointing_hand",
                             "wait",
                             "watch",
                             "progress",
                             "left_ptr_watch",
                             "half-busy",
                             "not-allowed",
                             "forbidden",
                             "crossed_circle",
                             "grab",
                             "openhand",
                             "grabbing",
                             "closedhand",
                             "size_all",
                             "fleur",
                             "all-scroll",
                             "move",
                             "cross",
                             "crosshair",
                             "split_h",
                             "split_v",
                             "copy",
                             "link",
                             "help",
                             "whats_this",
                             "question_arrow",
                             "nwse-resize",
                             "nesw-resize",
                             "size_fdiag",
                             "size_bdiag",
                             "top_left_corner",
                             "top_right_corner",
                             "bottom_left_corner",
                             "bottom_right_corner",
                             "top_side",
                             "bottom_side",
                             "left_side",
                             "right_side",
                             "ne-resize",
                             "nw-resize",
                             "se-resize",
                             "sw-resize"})
        std::filesystem::create_symlink("left_ptr", dir + "/" + name);
    std::filesystem::permissions(root, std::filesystem::perms(0755));
}

}  // namespace

Compositor::Compositor(const CompositorOptions& options) : Options_(options), Scale_(options.Scale)
{
    RuntimeDir_ = MakeDirectory("ruler-sway");
    ClientRuntimeDir_ = MakeDirectory("ruler-client");
    CursorPath_ = RuntimeDir_ + "/cursors";
    WriteBlankCursorTheme(CursorPath_);
    Log_ = RuntimeDir_ + "/sway.log";

    // What follows the output's line in sway's configuration.
    const std::string config = RuntimeDir_ + "/e2e.conf";
    {
        std::ofstream out(config);
        out << "xwayland disable\n"
            << "seat seat0 xcursor_theme blank 24\n"
            << "default_border none\n"
            << "default_floating_border none\n"
            // Near the top-left corner, where it stays on the output at
            // every scale (sway keeps a floating window's logical place),
            // on a whole device pixel at each of them.
            << "for_window [app_id=\"ruler\"] floating enable, move position 40 40\n";
        if (!out)
            Fail("cannot write " + config);
    }
    std::filesystem::permissions(config, std::filesystem::perms(0644));

    // The scripts' compositor (tools/wayland-session): sway as an account of
    // its own, up once its IPC socket answers with the output configured.
    const std::string started = ArtifactPath("wayland-session", "out");
    std::vector<std::string> start = {ToolPath("wayland-session"),
                                      "start",
                                      RuntimeDir_,
                                      Scale_.Text(),
                                      "--size",
                                      std::to_string(options.Width) + "x" +
                                          std::to_string(options.Height),
                                      "--config",
                                      config,
                                      "--cursors",
                                      CursorPath_};
    if (options.Kind == CompositorKind::KWin) {
        start.insert(start.end(), {"--kwin", "--screenshots", options.ScreenshotProgram});
        Log_ = RuntimeDir_ + "/kwin.log";
    } else if (options.Kind == CompositorKind::Mutter) {
        start.push_back("--mutter");
        Log_ = RuntimeDir_ + "/mutter.log";
    }
    const int status = RunCommand(start, EnvironmentWith({}), 120s, {}, started);
    const std::string output = ReadText(started);
    std::filesystem::remove(started);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (StartsWith(line, "WAYLAND_DISPLAY="))
            Socket_ = RuntimeDir_ + "/" + line.substr(line.find('=') + 1);
        else if (StartsWith(line, "SWAYSOCK="))
            IpcSocket_ = line.substr(line.find('=') + 1);
        else if (StartsWith(line, "DBUS_SESSION_BUS_ADDRESS="))
            Bus_ = line.substr(line.find('=') + 1);
    }
    const bool sway = options.Kind == CompositorKind::Sway;
    if (status != 0 || Socket_.empty() || (sway ? IpcSocket_.empty() : Bus_.empty()))
        Fail("tools/wayland-session did not start " + Name() + " (status " +
             std::to_string(status) + "):\n" + output);
    Trace(Name() + " up in " + RuntimeDir_);
}

Compositor::~Compositor()
{
    Cast_.reset();
    RunCommand({ToolPath("wayland-session"), "stop", RuntimeDir_}, EnvironmentWith({}), 60s, {},
               "/dev/null");
    ShowLogIfFailed(Log_, Name());
    std::error_code ignored;
    std::filesystem::remove_all(RuntimeDir_, ignored);
    std::filesystem::remove_all(ClientRuntimeDir_, ignored);
}

std::vector<std::string> Compositor::ClientEnvironment(const std::vector<std::string>& extra) const
{
    std::vector<std::string> session = {"WAYLAND_DISPLAY=" + Socket_,
                                        "XDG_RUNTIME_DIR=" + ClientRuntimeDir_,
                                        "XCURSOR_PATH=" + CursorPath_, "XCURSOR_THEME=blank"};
    // KWin's and mutter's clients share their session bus, as a desktop's do.
    if (!Bus_.empty())
        session.push_back("DBUS_SESSION_BUS_ADDRESS=" + Bus_);
    auto environment = Overridden(EnvironmentWith(session), extra);
    std::erase_if(environment, [](const std::string& e) { return StartsWith(e, "DISPLAY="); });
    return environment;
}

std::string Compositor::Message(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"swaymsg", "-s", IpcSocket_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto [status, text] = RunForOutput(command, EnvironmentWith({}), 20s, "swaymsg");
    if (status != 0)
        Fail("'" + Joined(command) + "' failed with status " + std::to_string(status) + ":\n" +
             text);
    return text;
}

std::string Compositor::Query(const std::string& type, const std::vector<std::string>& jq) const
{
    const std::string reply = ArtifactPath("reply", "json");
    {
        std::ofstream out(reply);
        out << Message({"-t", type, "-r"});
    }
    std::vector<std::string> command = {"jq", "-r"};
    command.insert(command.end(), jq.begin(), jq.end());
    command.push_back(reply);
    auto [status, text] = RunForOutput(command, EnvironmentWith({}), 20s, "jq");
    std::filesystem::remove(reply);
    if (status != 0)
        Fail("'" + Joined(command) + "' failed with status " + std::to_string(status) + ":\n" +
             text);
    return text;
}

void Compositor::SetScale(OutputScale scale)
{
    if (Options_.Kind != CompositorKind::Sway)
        Fail("the output's scale is changed only on sway");
    Message({"output", "HEADLESS-1", "scale", scale.Text()});
    const bool applied = WaitUntil(10s, 20ms, [&] {
        return std::atof(Query("get_outputs", {".[] | select(.name == \"HEADLESS-1\") | .scale"})
                             .c_str()) == scale.Factor();
    });
    if (!applied)
        Fail("sway did not take the output scale " + scale.Text());
    Scale_ = scale;
}

std::optional<WaylandWindow> Compositor::FindWindow(const std::string& appId) const
{
    if (Options_.Kind == CompositorKind::KWin) {
        const auto found = FindKWinWindow(KWin(), appId);
        if (!found)
            return std::nullopt;
        return WaylandWindow{found->Origin, found->Size, found->Active, found->Minimized,
                             found->Caption};
    }
    if (Options_.Kind == CompositorKind::Mutter) {
        const auto found = FindQtFrame(CaptureThroughMutter({0, 0}, OutputSize()));
        if (!found)
            return std::nullopt;
        // mutter gives a new window the keyboard focus; nothing from outside
        // says so: the keys sent show it.
        return WaylandWindow{found->Origin, found->Size, true, false, ""};
    }
    // x y width height focused, of the view's content area in the layout.
    std::istringstream words(
        Query("get_tree",
              {"--arg", "id", appId,
               "first(.. | objects | select(.app_id? == $id)) | "
               "\"\\(.rect.x + .window_rect.x) \\(.rect.y + .window_rect.y) \\(.window_rect.width) "
               "\\(.window_rect.height) \\(.focused)\""}));
    WaylandWindow window;
    std::string focused;
    words >> window.Origin.X >> window.Origin.Y >> window.Size.X >> window.Size.Y >> focused;
    if (words.fail())
        return std::nullopt;
    window.Focused = focused == "true";
    return window;
}

std::string Compositor::Name() const
{
    switch (Options_.Kind) {
    case CompositorKind::KWin: return "KWin";
    case CompositorKind::Mutter: return "mutter";
    default: return "sway";
    }
}

void Compositor::CloseWindow(const std::string& appId) const
{
    if (Options_.Kind == CompositorKind::Mutter)
        Fail("mutter closes a window through its keybinding (the input client)");
    if (Options_.Kind == CompositorKind::KWin)
        CloseKWinWindow(KWin(), appId);
    else
        Message({"[app_id=\"" + appId + "\"]", "kill"});
}

}  // namespace e2e

namespace e2e {

KWinSession Compositor::KWin() const
{
    return {Bus_, RuntimeDir_, Log_, Options_.ScreenshotProgram};
}

void Compositor::UseScreenCast(const std::string& node)
{
    Cast_ = std::make_unique<CastReader>(node, Bus_, RuntimeDir_, OutputSize());
}

void Compositor::SetMaximized(const std::string& appId, bool maximized) const
{
    if (Options_.Kind != CompositorKind::KWin)
        Fail("windows are maximized by the compositor's scripting only on KWin");
    SetKWinMaximized(KWin(), appId, maximized);
}

void Compositor::SetMinimized(const std::string& appId, bool minimized) const
{
    if (Options_.Kind != CompositorKind::KWin)
        Fail("windows are minimized by the compositor's scripting only on KWin");
    SetKWinMinimized(KWin(), appId, minimized);
}

Image Compositor::CaptureThroughKWin(Point origin, Point size) const
{
    return CaptureKWin(KWin(), Scale_, origin, size);
}

Image Compositor::CaptureThroughMutter(Point origin, Point size) const
{
    if (!Cast_)
        Fail("mutter's screen cast is not made yet (the input client makes it)");
    return Cast_->Capture(origin, size);
}

std::string Compositor::WhyNoPixels() const
{
    return Options_.Kind == CompositorKind::KWin ? WhyKWinTakesNoScreenshots(KWin()) : "";
}

}  // namespace e2e
