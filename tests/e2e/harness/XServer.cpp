#include "tests/e2e/harness/XServer.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"
#include "tests/e2e/harness/XWindow.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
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

// Waits until a helper started on the server is `ready`; fails when it
// ends first or takes more than 30 s.
template <typename Ready>
void AwaitReady(Process& helper, Ready&& ready, const std::string& failure)
{
    WaitUntil(30s, 20ms, [&] { return ready() || !helper.Running(); });
    if (!ready())
        Fail(failure);
}

}  // namespace

XServer::XServer(const ServerOptions& options) : Options_(options)
{
    XSetErrorHandler(IgnoreXError);
    const std::string screen = std::to_string(options.Width) + "x" + std::to_string(options.Height) + "x24";
    // Start from a random number well clear of the displays people use; the
    // server refuses a number that is taken, and then the next one is tried.
    std::srand(static_cast<unsigned>(getpid() ^ Clock::now().time_since_epoch().count()));
    const int first = 100 + std::rand() % 800;
    std::string number;
    for (int attempt = 0; attempt < 20 && number.empty(); ++attempt) {
        const std::string candidate = std::to_string(100 + (first - 100 + attempt) % 800);
        if (std::filesystem::exists("/tmp/.X" + candidate + "-lock"))
            continue;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            Fail("pipe failed");
        try {
            Xvfb_ = std::make_unique<Process>(
                std::vector<std::string>{"Xvfb", ":" + candidate, "-displayfd", "3", "-screen", "0", screen,
                                         "-dpi", std::to_string(options.Dpi), "-noreset", "-nolisten", "tcp"},
                EnvironmentWith({}), "", fds[1]);
        } catch (...) {
            close(fds[0]);
            close(fds[1]);
            throw;
        }
        close(fds[1]);
        // The server writes its display number once it is listening, and
        // closes the pipe unwritten when it cannot start.
        std::string written;
        WaitUntil(30s, 0s, [&] {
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
        if (written == candidate)
            number = written;
        else
            Xvfb_.reset();
    }
    if (number.empty())
        Fail("could not start Xvfb on any display tried");
    Name_ = ":" + number;
    Display_ = XOpenDisplay(Name_.c_str());
    if (Display_ == nullptr)
        Fail("cannot open display " + Name_);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(Display_, &event, &error, &major, &minor))
        Fail("the X server has no XTEST extension");
    if (!XFixesQueryExtension(Display_, &event, &error))
        Fail("the X server has no XFIXES extension");

    if (options.Dpi > 0) {
        const std::string path = ArtifactDirectory() + "/xresources-" + number;
        std::ofstream(path) << "Xft.dpi: " << options.Dpi << "\n";
        const int status = RunCommand({"xrdb", "-nocpp", "-merge", path}, ChildEnvironment(), 30s);
        std::filesystem::remove(path);
        if (status != 0)
            Fail("xrdb failed with status " + std::to_string(status));
    }

    if (options.XSettings) {
        XSettingsConfig_ = ArtifactDirectory() + "/xsettingsd-" + number;
        WriteXSettings(options.Dpi);
        XSettings_ = std::make_unique<Process>(
            std::vector<std::string>{"xsettingsd", "-c", XSettingsConfig_}, ChildEnvironment(), "", -1,
            XSettingsConfig_ + ".log");
        // The manager owns the screen's settings selection once it serves.
        const Atom selection = Intern(Display_, "_XSETTINGS_S0");
        AwaitReady(*XSettings_, [&] { return XGetSelectionOwner(Display_, selection) != 0; },
                   "xsettingsd did not start on " + Name_);
    }

    if (options.WindowManager) {
        // Its configuration leaves the client area's clicks alone (why:
        // openbox-rc.xml).
        WindowManager_ = std::make_unique<Process>(
            std::vector<std::string>{"openbox", "--config-file", E2E_OPENBOX_CONFIG}, ChildEnvironment());
        // A window manager announces itself on the root window.
        const Atom check = Intern(Display_, "_NET_SUPPORTING_WM_CHECK");
        const Window root = DefaultRootWindow(Display_);
        AwaitReady(*WindowManager_, [&] { return !TextProperty(Display_, root, check, XA_WINDOW).empty(); },
                   "openbox did not start on " + Name_);
        // Announced is not yet serving. The events that come while openbox
        // starts go into a queue of its own, and once started it waits only
        // on the connection: a window mapped then stays unmapped, at the
        // toolkit's default size, until some other event comes (about one
        // start in 400 on a fresh server). A question it answers from its
        // loop says the loop runs; a question stuck in that queue is freed
        // by the next, so it is asked again until the answer comes.
        const Window probe = XCreateSimpleWindow(Display_, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom extents = Intern(Display_, "_NET_FRAME_EXTENTS");
        AwaitReady(*WindowManager_,
                   [&] {
                       SendClientMessage(Display_, probe, "_NET_REQUEST_FRAME_EXTENTS", {},
                                         Recipient::WindowManager);
                       return !TextProperty(Display_, probe, extents, XA_CARDINAL).empty();
                   },
                   "openbox did not answer on " + Name_);
        XDestroyWindow(Display_, probe);
        XSync(Display_, False);
    }
}

XServer::~XServer()
{
    if (Display_ != nullptr)
        XCloseDisplay(Display_);
    WindowManager_.reset();
    XSettings_.reset();
    if (!XSettingsConfig_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(XSettingsConfig_, ignored);
        std::filesystem::remove(XSettingsConfig_ + ".log", ignored);
    }
    Xvfb_.reset();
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
    const std::string log = ArtifactPath("window-tree" + Name_, "log");
    RunCommand({"xwininfo", "-root", "-tree", "-display", Name_}, ChildEnvironment(), 30s, {}, log);
    RunCommand({"xprop", "-display", Name_, "-len", "64", "-name", "Form1"}, ChildEnvironment(), 30s, {}, log);
    std::string tree = ReadText(log);
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    return tree;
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
