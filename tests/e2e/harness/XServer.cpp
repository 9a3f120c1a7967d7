#include "tests/e2e/harness/XServer.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/XWindow.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace e2e {

namespace {

// Windows may vanish under us (the program closes); such errors are
// expected and must not end the test binary.
int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

XServer::XServer(const ServerOptions& options) : Options_(options)
{
    XSetErrorHandler(IgnoreXError);
    // The scripts' own server (tools/xvfb-session): a free display number
    // picked by the server itself, so that parallel tests never collide,
    // Xft.dpi merged, and openbox waited for until it answers. It prints
    // the display's name once all of that is ready.
    std::vector<std::string> command = {ToolPath("xvfb-session")};
    if (options.Dpi > 0)
        command.insert(command.end(), {"--dpi", std::to_string(options.Dpi)});
    // Its configuration leaves the client area's clicks alone (why:
    // openbox-rc.xml).
    if (options.WindowManager && !options.Desktop.empty())
        command.insert(command.end(), {"--desktop-wm", options.Desktop});
    else if (options.WindowManager)
        command.insert(command.end(), {"--openbox-config", E2E_OPENBOX_CONFIG});
    const std::string screen =
        std::to_string(options.Width) + "x" + std::to_string(options.Height) + "x24";
    command.insert(command.end(), {"-screen", "0", screen, "-dpi", std::to_string(options.Dpi),
                                   "-nolisten", "tcp"});
    static int started = 0;
    Log_ = ArtifactPath("xvfb-session-" + std::to_string(++started), "log");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        Fail("pipe failed");
    try {
        Session_ = std::make_unique<Process>(command, EnvironmentWith({}), -1, fds[1], Log_);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    // Read until its one line, or until it ends without one (the pipe
    // closes unwritten); its own waits are bounded, this one only in case.
    std::string written;
    WaitUntil(300s, 0s, [&] {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) < 0)
            return true;
        char c = 0;
        if (p.revents != 0) {
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                return true;
            written += c;
        }
        return false;
    });
    close(fds[0]);
    if (!StartsWith(written, ":"))
        Fail("tools/xvfb-session did not start a server:\n" + ReadText(Log_));
    Name_ = written;
    const std::string number = Name_.substr(1);
    Display_ = XOpenDisplay(Name_.c_str());
    if (Display_ == nullptr)
        Fail("cannot open display " + Name_);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(Display_, &event, &error, &major, &minor))
        Fail("the X server has no XTEST extension");
    if (!XFixesQueryExtension(Display_, &event, &error))
        Fail("the X server has no XFIXES extension");

    if (options.XSettings) {
        XSettingsConfig_ = ArtifactDirectory() + "/xsettingsd-" + number;
        WriteXSettings(options.Dpi);
        XSettings_ = std::make_unique<Process>(
            std::vector<std::string>{"xsettingsd", "-c", XSettingsConfig_}, ChildEnvironment(), "",
            -1, XSettingsConfig_ + ".log");
        // The manager owns the screen's settings selection once it serves.
        const Atom selection = Intern(Display_, "_XSETTINGS_S0");
        WaitUntil(30s, 20ms, [&] {
            return XGetSelectionOwner(Display_, selection) != 0 || !XSettings_->Running();
        });
        if (XGetSelectionOwner(Display_, selection) == 0)
            Fail("xsettingsd did not start on " + Name_);
    }
}

XServer::~XServer()
{
    if (Display_ != nullptr)
        XCloseDisplay(Display_);
    XSettings_.reset();
    if (!XSettingsConfig_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(XSettingsConfig_, ignored);
        std::filesystem::remove(XSettingsConfig_ + ".log", ignored);
    }
    Session_.reset();
    ShowLogIfFailed(Log_, "tools/xvfb-session");
}

void XServer::WriteXSettings(int dpi) const
{
    // Xft/DPI is in 1024ths of a dot per inch.
    std::ofstream(XSettingsConfig_, std::ios::trunc) << "Xft/DPI " << dpi * 1024 << "\n";
}

void XServer::AnnounceDpi(int dpi)
{
    if (!XSettings_ || !XSettings_->Running())
        Fail("no XSETTINGS manager runs on " + Name_ + " to announce a DPI");
    // xsettingsd reads its file again on a hangup, and tells every client
    // that watches the settings what changed.
    WriteXSettings(dpi);
    kill(XSettings_->Pid(), SIGHUP);
}

std::string XServer::WindowTree() const
{
    return RunForOutput({"xwininfo", "-root", "-tree", "-display", Name_}, ChildEnvironment(), 30s,
                        "window-tree" + Name_)
               .Text +
           RunForOutput({"xprop", "-display", Name_, "-len", "64", "-name", "Form1"},
                        ChildEnvironment(), 30s, "form-properties" + Name_)
               .Text;
}

std::vector<std::string> XServer::ChildEnvironment(const std::vector<std::string>& extra) const
{
    auto env = EnvironmentWith({"DISPLAY=" + Name_});
    // Whatever the caller's session uses, the children go to this server.
    std::erase_if(env, [](const std::string& e) {
        return StartsWith(e, "WAYLAND_DISPLAY=") || StartsWith(e, "QT_QPA_PLATFORM=") ||
               StartsWith(e, "XAUTHORITY=");
    });
    return Overridden(std::move(env), extra);
}

}  // namespace e2e
