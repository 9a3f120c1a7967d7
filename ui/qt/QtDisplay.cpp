#include "ui/qt/QtDisplay.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace ui::qt {

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

bool IsSet(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

// QT_QPA_PLATFORM is a list of plugins to try in turn, separated by ';',
// each with optional ':'-separated arguments.
std::vector<std::string> PluginNames(const std::string& platforms)
{
    std::vector<std::string> names;
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (!name.empty())
            names.emplace_back(name);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return names;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess()
{
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
            Variable("XDG_SESSION_TYPE"), Variable("XDG_RUNTIME_DIR")};
}

DisplayProbes DisplayProbes::OfThisSystem()
{
    DisplayProbes probes;
    probes.OpenX = [](const std::string& display) {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
        // A screen number the server does not have (":0.99") is no display
        // either: Qt would abort on it.
        const bool open = xcb_connection_has_error(connection) == 0 &&
                          screen < xcb_setup_roots_length(xcb_get_setup(connection));
        // A failed connection is an object too, and is freed the same way.
        xcb_disconnect(connection);
        return open;
    };
    probes.OpenWayland = [](const std::string& socketPath) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool open = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return open;
    };
    return probes;
}

namespace {

constexpr const char* kNeeds = "; this program needs a graphical desktop (X11 or Wayland)";

std::string NoDisplay(const std::vector<std::string>& unset)
{
    if (unset.size() == 1)
        return "no graphical display: " + unset.front() + " is not set";
    return "no graphical display: neither " + unset[0] + " nor " + unset[1] + " is set";
}

}  // namespace

std::optional<std::string> MissingDisplay(const DisplayEnvironment& environment,
                                          const DisplayProbes& probes)
{
    // Unset, Qt picks X11 or Wayland itself, from the same variables read
    // below; set, only the plugins it names are tried, and any other than
    // those two (offscreen, minimal, vnc, a framebuffer) is Qt's to judge.
    bool wantsX = true;
    bool wantsWayland = true;
    bool namesWayland = false;
    if (IsSet(environment.Platform)) {
        wantsX = wantsWayland = false;
        for (const std::string& name : PluginNames(*environment.Platform)) {
            if (name == "xcb") {
                wantsX = true;
            } else if (name.rfind("wayland", 0) == 0) {
                wantsWayland = namesWayland = true;
            } else {
                return std::nullopt;
            }
        }
        if (!wantsX && !wantsWayland)
            return std::nullopt;
    }

    std::vector<std::string> tried;
    std::vector<std::string> unset;
    if (wantsX) {
        if (IsSet(environment.X)) {
            if (probes.OpenX(*environment.X))
                return std::nullopt;
            tried.push_back("the X display " + Quoted(*environment.X));
        } else {
            unset.emplace_back("DISPLAY");
        }
    }
    // Qt goes to Wayland when told to, or when the session says it is one;
    // its client library then falls back to "wayland-0" in the runtime
    // directory when WAYLAND_DISPLAY is not set.
    const bool sessionIsWayland = environment.SessionType == std::optional<std::string>("wayland");
    if (wantsWayland && (IsSet(environment.Wayland) || namesWayland || sessionIsWayland)) {
        const std::string name = IsSet(environment.Wayland) ? *environment.Wayland : "wayland-0";
        std::optional<std::string> path;
        if (name.front() == '/')
            path = name;
        else if (IsSet(environment.RuntimeDir))
            path = *environment.RuntimeDir + "/" + name;
        if (path && probes.OpenWayland(*path))
            return std::nullopt;
        if (!IsSet(environment.Wayland) && !namesWayland && tried.empty()) {
            // Only the session's word led here: say what was looked for.
            unset.emplace_back("WAYLAND_DISPLAY");
            const std::string where = path ? " in " + *environment.RuntimeDir : " (XDG_RUNTIME_DIR is not set)";
            return NoDisplay(unset) + ", and this Wayland session has no display " + Quoted(name) + where +
                   kNeeds;
        }
        tried.push_back("the Wayland display " + Quoted(name));
    } else if (wantsWayland) {
        unset.emplace_back("WAYLAND_DISPLAY");
    }

    std::string line;
    if (!tried.empty()) {
        line = "cannot open " + tried.front();
        for (std::size_t i = 1; i < tried.size(); ++i)
            line += " or " + tried[i];
    } else {
        line = NoDisplay(unset);
    }
    return line + kNeeds;
}

std::optional<std::string> UnknownPlatform(const DisplayEnvironment& environment,
                                           const std::function<bool(const std::string& name)>& installed)
{
    if (!IsSet(environment.Platform))
        return std::nullopt;
    const std::vector<std::string> names = PluginNames(*environment.Platform);
    if (names.empty())
        return std::nullopt;
    for (const std::string& name : names)
        if (installed(name))
            return std::nullopt;
    return "QT_QPA_PLATFORM is " + Quoted(*environment.Platform) +
           ", and no window system plugin of that name is installed";
}

std::optional<std::string> TooFewFiles(unsigned long needed)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= needed)
        return std::nullopt;
    rlim_t most = files.rlim_max;
    if (files.rlim_max == RLIM_INFINITY || files.rlim_max >= needed) {
        const rlimit raised{needed, files.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return std::nullopt;
        most = files.rlim_cur;
    }
    return "no more than " + std::to_string(most) +
           " files may be open at once (ulimit -n), and this program needs " + std::to_string(needed);
}

}  // namespace ui::qt
