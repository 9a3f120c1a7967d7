#include "ui/qt/QtDisplay.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace ui::qt {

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
        const bool open =
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return open;
    };
    return probes;
}

namespace {

constexpr const char* kNeeds = "; this program needs a graphical desktop (X11 or Wayland)";

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string NoDisplay(const std::vector<std::string>& unset)
{
    if (unset.size() == 1)
        return "no graphical display: " + unset.front() + " is not set";
    return "no graphical display: neither " + unset[0] + " nor " + unset[1] + " is set";
}

}  // namespace

std::optional<std::string> MissingDisplay(const PlatformPrediction& platform,
                                          const DisplayProbes& probes)
{
    if (platform.MayTakeAnother)
        return std::nullopt;

    std::vector<std::string> tried;
    std::vector<std::string> unset;
    if (platform.MayTakeX11) {
        if (platform.XDisplay) {
            if (probes.OpenX(*platform.XDisplay))
                return std::nullopt;
            tried.push_back("the X display " + Quoted(*platform.XDisplay));
        } else {
            unset.emplace_back("DISPLAY");
        }
    }
    if (platform.Wayland) {
        const WaylandSocket& socket = *platform.Wayland;
        if (socket.Path && probes.OpenWayland(*socket.Path))
            return std::nullopt;
        if (socket.OnlyTheSessionSays && tried.empty()) {
            // Only the session's word led here: say what was looked for.
            unset.emplace_back("WAYLAND_DISPLAY");
            const std::string where =
                socket.Directory ? " in " + *socket.Directory : " (XDG_RUNTIME_DIR is not set)";
            return NoDisplay(unset) + ", and this Wayland session has no display " +
                   Quoted(socket.Name) + where + kNeeds;
        }
        tried.push_back("the Wayland display " + Quoted(socket.Name));
    } else if (platform.MayTakeWayland) {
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

std::optional<std::string> UnknownPlatform(const PlatformPrediction& platform)
{
    if (!platform.NoneInstalled)
        return std::nullopt;
    return "QT_QPA_PLATFORM is " + Quoted(platform.Requested.value_or("")) +
           ", and no window system plugin of that name is installed";
}

}  // namespace ui::qt
