#include "tests/e2e/Harness.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

Target TheTarget;

// With E2E_TRACE set, the harness says what it is doing and when.
void Trace(const std::string& what)
{
    static const bool on = std::getenv("E2E_TRACE") != nullptr;
    static const auto start = Clock::now();
    if (on)
        std::fprintf(stderr, "[e2e %7.3f] %s\n",
                     std::chrono::duration<double>(Clock::now() - start).count(), what.c_str());
}

[[noreturn]] void Fail(const std::string& message)
{
    throw std::runtime_error(message);
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Windows may vanish under us (the program closes); such errors are
// expected and must not end the test binary.
int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

Atom Intern(::Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

std::string TextProperty(::Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) != Success ||
        data == nullptr)
        return {};
    std::string text(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

bool HasCaption(::Display* display, Window window, const std::string& caption)
{
    if (TextProperty(display, window, XA_WM_NAME, AnyPropertyType) == caption)
        return true;
    return TextProperty(display, window, Intern(display, "_NET_WM_NAME"),
                        Intern(display, "UTF8_STRING")) == caption;
}

bool Viewable(::Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

Window FindViewable(::Display* display, Window under, const std::string& caption)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (HasCaption(display, children[i], caption) && Viewable(display, children[i]))
            found = children[i];
        else
            found = FindViewable(display, children[i], caption);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

std::vector<char*> CStrings(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const auto& s : strings)
        pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::string SafeName(std::string text)
{
    for (char& c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    return text;
}

}  // namespace

// ---------------------------------------------------------------- targets

Target ParseTarget(int& argc, char** argv)
{
    Target target;
    target.Name = Env("RULER_E2E_TARGET_NAME").empty() ? target.Name : Env("RULER_E2E_TARGET_NAME");
    if (!Env("RULER_E2E_PROGRAM").empty())
        target.Command = {Env("RULER_E2E_PROGRAM")};
    if (!Env("RULER_E2E_REFERENCE").empty())
        target.ReferenceCommand = {Env("RULER_E2E_REFERENCE")};
    target.DpiSetup = Env("RULER_E2E_DPI_SETUP");

    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const std::string& flag) { return arg.substr(flag.size()); };
        if (StartsWith(arg, "--target-name="))
            target.Name = value("--target-name=");
        else if (StartsWith(arg, "--program="))
            target.Command.insert(target.Command.begin(), value("--program=")),
                target.Command.resize(1);
        else if (StartsWith(arg, "--program-arg="))
            target.Command.push_back(value("--program-arg="));
        else if (StartsWith(arg, "--reference="))
            target.ReferenceCommand.insert(target.ReferenceCommand.begin(), value("--reference=")),
                target.ReferenceCommand.resize(1);
        else if (StartsWith(arg, "--reference-arg="))
            target.ReferenceCommand.push_back(value("--reference-arg="));
        else if (StartsWith(arg, "--env="))
            target.Environment.push_back(value("--env="));
        else if (StartsWith(arg, "--dpi-setup="))
            target.DpiSetup = value("--dpi-setup=");
        else if (StartsWith(arg, "--dpi-change="))
            target.DpiChange = value("--dpi-change=");
        else if (arg == "--own-frame")
            target.OwnFrame = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return target;
}

const Target& CurrentTarget()
{
    return TheTarget;
}

void SetCurrentTarget(Target target)
{
    TheTarget = std::move(target);
}

std::string ArtifactDirectory()
{
    const std::string dir = std::string(E2E_ARTIFACT_DIR) + "/" + SafeName(TheTarget.Name);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ArtifactPath(const std::string& label, const std::string& extension)
{
    std::string test = "outside-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    return ArtifactDirectory() + "/" + SafeName(test + "-" + label) + "." + extension;
}

// ---------------------------------------------------------------- images

Image::Image(int width, int height, std::uint32_t fill)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill)
{
}

Image Image::Crop(int x, int y, int width, int height) const
{
    if (x < 0 || y < 0 || x + width > Width || y + height > Height)
        Fail("crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
             std::to_string(x) + "+" + std::to_string(y) + " outside a " + std::to_string(Width) +
             "x" + std::to_string(Height) + " image");
    Image part(width, height);
    for (int row = 0; row < height; ++row)
        std::copy_n(&Pixels[static_cast<std::size_t>(y + row) * Width + x], width,
                    &part.Pixels[static_cast<std::size_t>(row) * width]);
    return part;
}

void Image::WritePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << Width << ' ' << Height << "\n255\n";
    std::vector<char> bytes;
    bytes.reserve(Pixels.size() * 3);
    for (const std::uint32_t p : Pixels) {
        bytes.push_back(static_cast<char>(p >> 16));
        bytes.push_back(static_cast<char>(p >> 8));
        bytes.push_back(static_cast<char>(p));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
}

Image Image::ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
        Fail("not a binary 8-bit PPM: " + path);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        Fail("truncated PPM: " + path);
    Image image(width, height);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = Rgb(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return image;
}

std::string Image::SavePng(const std::string& path) const
{
    const std::string ppm = path + ".ppm";
    WritePpm(ppm);
    const int status = RunCommand({"convert", ppm, path}, EnvironmentWith({}), 60s);
    std::filesystem::remove(ppm);
    return status == 0 ? path : std::string();
}

// ---------------------------------------------------------------- processes

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides)
{
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e)
        result.emplace_back(*e);
    for (const auto& entry : overrides) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(result, [&](const std::string& e) { return StartsWith(e, name); });
        result.push_back(entry);
    }
    return result;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& stdinPath, int keepFd, const std::string& outputPath)
{
    if (argv.empty())
        Fail("no command to run");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdinPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    if (!outputPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    Trace("start " + Joined(argv));
    auto args = CStrings(argv);
    auto env = CStrings(environment);
    const int error = posix_spawnp(&Pid_, argv[0].c_str(), &actions, &attributes, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        Fail("cannot start '" + Joined(argv) + "': " + std::strerror(error));
}

Process::~Process()
{
    Stop();
}

bool Process::Running()
{
    return !Wait(0s).has_value();
}

std::optional<int> Process::Wait(Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!Status_) {
        int status = 0;
        const pid_t done = waitpid(Pid_, &status, WNOHANG);
        if (done == Pid_)
            Status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (done < 0 && errno != EINTR)
            Status_ = -1;
        else if (Clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(10ms);
    }
    return Status_;
}

void Process::Stop()
{
    if (Pid_ <= 0 || Wait(0s))
        return;
    kill(Pid_, SIGTERM);
    if (Wait(5s))
        return;
    kill(Pid_, SIGKILL);
    Wait(10s);
}

int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               Clock::duration timeout, const std::string& stdinPath, const std::string& outputPath)
{
    Process process(argv, environment, stdinPath, -1, outputPath);
    if (const auto status = process.Wait(timeout))
        return *status;
    process.Stop();
    return -1;
}

void ShowLogIfFailed(const std::string& path, const std::string& what)
{
    if (::testing::Test::HasFailure()) {
        std::ifstream in(path);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!text.empty())
            std::fprintf(stderr, "---- output of %s\n%s%s---- end of %s\n", what.c_str(), text.c_str(),
                         text.back() == '\n' ? "" : "\n", what.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// ---------------------------------------------------------------- X server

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
        const auto deadline = Clock::now() + 30s;
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            if (Clock::now() >= deadline || poll(&p, 1, 100) < 0)
                break;
            char c = 0;
            if (p.revents != 0) {
                if (read(fds[0], &c, 1) != 1 || c == '\n')
                    break;
                written += c;
            }
        }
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
        const auto until = Clock::now() + 30s;
        while (XGetSelectionOwner(Display_, selection) == 0) {
            if (Clock::now() >= until || !XSettings_->Running())
                Fail("xsettingsd did not start on " + Name_);
            std::this_thread::sleep_for(20ms);
        }
    }

    if (options.WindowManager) {
        // Its configuration leaves the client area's clicks alone (why:
        // openbox-rc.xml).
        WindowManager_ = std::make_unique<Process>(
            std::vector<std::string>{"openbox", "--config-file", E2E_OPENBOX_CONFIG}, ChildEnvironment());
        // A window manager announces itself on the root window.
        const Atom check = Intern(Display_, "_NET_SUPPORTING_WM_CHECK");
        const auto until = Clock::now() + 30s;
        while (TextProperty(Display_, DefaultRootWindow(Display_), check, XA_WINDOW).empty()) {
            if (Clock::now() >= until || !WindowManager_->Running())
                Fail("openbox did not start on " + Name_);
            std::this_thread::sleep_for(20ms);
        }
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

std::vector<std::string> XServer::ChildEnvironment(const std::vector<std::string>& extra) const
{
    auto env = EnvironmentWith({"DISPLAY=" + Name_});
    // Whatever the caller's session uses, the children go to this server.
    std::erase_if(env, [](const std::string& e) {
        return StartsWith(e, "WAYLAND_DISPLAY=") || StartsWith(e, "QT_QPA_PLATFORM=") ||
               StartsWith(e, "XAUTHORITY=");
    });
    auto merged = env;
    for (const auto& entry : extra) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(merged, [&](const std::string& e) { return StartsWith(e, name); });
        merged.push_back(entry);
    }
    return merged;
}

namespace {

void RunDpiSetup(const XServer& server, const Target& target)
{
    if (target.DpiSetup.empty())
        return;
    auto env = server.ChildEnvironment(target.Environment);
    env.push_back("E2E_DPI=" + std::to_string(server.Options().Dpi));
    const std::string log = ArtifactPath("dpi-setup", "log");
    const int status = RunCommand({"/bin/sh", "-c", target.DpiSetup}, env, 300s, {}, log);
    std::ifstream in(log);
    const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(log);
    if (status != 0)
        Fail("DPI setup '" + target.DpiSetup + "' failed with status " + std::to_string(status) +
             (output.empty() ? "" : ":\n" + output));
}

}  // namespace

// ---------------------------------------------------------------- reference

const Reference& Reference::For(const XServer& server, const Target& target)
{
    static std::map<std::string, std::unique_ptr<Reference>> cache;
    const std::string key = target.Name + "@" + std::to_string(server.Options().Dpi);
    auto& slot = cache[key];
    if (!slot) {
        if (target.ReferenceCommand.empty())
            Fail("no reference renderer given for target " + target.Name);
        RunDpiSetup(server, target);
        const std::string path = ArtifactDirectory() + "/reference-" +
                                 std::to_string(server.Options().Dpi) + "-" +
                                 std::to_string(getpid()) + ".ppm";
        auto command = target.ReferenceCommand;
        command.push_back(path);
        const std::string log = ArtifactPath("reference", "log");
        const int status = RunCommand(command, server.ChildEnvironment(target.Environment), 300s, {}, log);
        std::ifstream in(log);
        const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(log);
        if (status != 0)
            Fail("'" + Joined(command) + "' failed with status " + std::to_string(status) +
                 (output.empty() ? "" : ":\n" + output));
        Image strip = Image::ReadPpm(path);
        std::filesystem::remove(path);
        slot = std::make_unique<Reference>(std::move(strip), Rgb(200, 204, 217));
    }
    return *slot;
}

Image Reference::Viewport(int offset, int width, int height) const
{
    Image view(width, height, Outside_);
    for (int x = 0; x < width; ++x) {
        const long column = static_cast<long>(x) - offset;
        if (column < 0 || column >= Strip_.Width)
            continue;
        for (int y = 0; y < height && y < Strip_.Height; ++y)
            view.At(x, y) = Strip_.At(static_cast<int>(column), y);
    }
    return view;
}

std::uint64_t Reference::ColumnHash(const Image& image, int x) const
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < Strip_.Height; ++y) {
        hash ^= image.At(x, y);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<int> Reference::FindOffset(const Image& viewport) const
{
    if (viewport.Height < Strip_.Height)
        return std::nullopt;
    if (ColumnsByHash_.empty())
        for (int c = 0; c < Strip_.Width; ++c)
            ColumnsByHash_[ColumnHash(Strip_, c)].push_back(c);
    const Image outside(1, Strip_.Height, Outside_);
    const std::uint64_t outsideHash = ColumnHash(outside, 0);

    // The viewport column whose content is rarest along the strip pins the
    // offset down with the fewest candidates to verify.
    int best = -1;
    const std::vector<int>* candidates = nullptr;
    for (int x = 0; x < viewport.Width; ++x) {
        const std::uint64_t hash = ColumnHash(viewport, x);
        if (hash == outsideHash)
            continue;
        const auto found = ColumnsByHash_.find(hash);
        if (found == ColumnsByHash_.end())
            return std::nullopt;  // a column the strip does not have
        if (candidates == nullptr || found->second.size() < candidates->size()) {
            best = x;
            candidates = &found->second;
        }
    }
    if (candidates == nullptr)
        return std::nullopt;
    for (const int column : *candidates) {
        const int offset = best - column;
        if (Viewport(offset, viewport.Width, Strip_.Height) ==
            viewport.Crop(0, 0, viewport.Width, Strip_.Height))
            return offset;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- cursor

int CursorImage::InkWidth() const
{
    int left = Width, right = -1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if ((Argb[static_cast<std::size_t>(y) * Width + x] >> 24) != 0)
                left = std::min(left, x), right = std::max(right, x);
    return right < left ? 0 : right - left + 1;
}

int CursorImage::InkHeight() const
{
    int top = Height, bottom = -1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if ((Argb[static_cast<std::size_t>(y) * Width + x] >> 24) != 0)
                top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom < top ? 0 : bottom - top + 1;
}

std::string CursorImage::Describe() const
{
    std::ostringstream text;
    text << Width << "x" << Height << " hot (" << HotX << "," << HotY << ") ink " << InkWidth()
         << "x" << InkHeight() << " name '" << Name << "'\n";
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t p = Argb[static_cast<std::size_t>(y) * Width + x];
            text << ((p >> 24) == 0 ? '.' : (p & 0xFFFFFF) < 0x808080 ? '#' : 'o');
        }
        text << '\n';
    }
    return text.str();
}

// ---------------------------------------------------------------- session

Session::Session(XServer& server, const Target& target, const std::string& caption)
    : Server_(server), Target_(target), Display_(server.Display()), Dpi_(server.Options().Dpi)
{
    if (target.Command.empty())
        Fail("no program given for target " + target.Name);
    RunDpiSetup(server, target);
    Log_ = ArtifactPath("program", "log");
    std::filesystem::remove(Log_);
    Program_ = std::make_unique<Process>(target.Command, server.ChildEnvironment(target.Environment),
                                         "", -1, Log_);
    const auto deadline = Clock::now() + 120s;
    while ((Client_ = FindViewable(Display_, DefaultRootWindow(Display_), caption)) == 0) {
        if (!Program_->Running()) {
            std::ifstream in(Log_);
            const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            Fail("'" + Joined(target.Command) + "' ended with status " +
                 std::to_string(Program_->Wait(0s).value_or(-1)) + " before showing '" + caption + "'" +
                 (output.empty() ? "" : ":\n" + output));
        }
        if (Clock::now() >= deadline)
            Fail("no window '" + caption + "' appeared on " + server.Name());
        std::this_thread::sleep_for(50ms);
    }
    Trace("window found");
    // Answers to pings go to the root window, with either of these masks.
    XSelectInput(Display_, DefaultRootWindow(Display_), StructureNotifyMask | SubstructureNotifyMask);
    Settle();
    if (target.OwnFrame)
        LocateClientArea();
}

Session::~Session()
{
    if (Other_ != 0) {
        XDestroyWindow(Display_, Other_);
        Sync();
    }
    Program_.reset();
    ShowLogIfFailed(Log_, "the program");
}

void Session::Sync() const
{
    XSync(Display_, False);
}

namespace {

Image Grab(::Display* display, Window window, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Image(std::max(width, 0), std::max(height, 0));
    // Only what lies on the screen can be read: a window larger than the
    // screen reaches past it, and X keeps no pixels there.
    Image image(width, height, kOffScreen);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    const int left = std::max(0, -rootX);
    const int top = std::max(0, -rootY);
    const int right = std::min(width, DisplayWidth(display, DefaultScreen(display)) - rootX);
    const int bottom = std::min(height, DisplayHeight(display, DefaultScreen(display)) - rootY);
    if (left >= right || top >= bottom)
        return image;
    XImage* shot = XGetImage(display, window, x + left, y + top, static_cast<unsigned>(right - left),
                             static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (shot == nullptr)
        Fail("cannot read the window's pixels");
    const bool direct = shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 &&
                        shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF &&
                        shot->byte_order == LSBFirst;
    for (int row = 0; row < bottom - top; ++row) {
        if (direct) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(shot->data + row * shot->bytes_per_line);
            for (int column = 0; column < right - left; ++column)
                image.At(left + column, top + row) = line[column] & 0xFFFFFF;
        } else {
            for (int column = 0; column < right - left; ++column)
                image.At(left + column, top + row) =
                    static_cast<std::uint32_t>(XGetPixel(shot, column, row)) & 0xFFFFFF;
        }
    }
    XDestroyImage(shot);
    return image;
}

}  // namespace

Point Session::WindowSize() const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(Display_, Client_, &attributes);
    return {attributes.width, attributes.height};
}

Point Session::WindowOrigin() const
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(Display_, Client_, DefaultRootWindow(Display_), 0, 0, &x, &y, &child);
    return {x, y};
}

Point Session::ClientSize() const
{
    const Point window = WindowSize();
    return {window.X - InsetSize_.X, window.Y - InsetSize_.Y};
}

Point Session::ClientOrigin() const
{
    const Point window = WindowOrigin();
    return {window.X + Inset_.X, window.Y + Inset_.Y};
}

void Session::LocateClientArea()
{
    // The strip's frame starts at the client area's top-left corner: a
    // black line along its top row and down its first column, far longer
    // than any black line the window's frame has (those run along its
    // right and bottom edges, or make up the caption buttons' glyphs). The
    // frame is as wide on the right and at the bottom as on the left, as a
    // window's frame without a menu bar is.
    const Point size = WindowSize();
    const Image window = Grab(Display_, Client_, 0, 0, size.X, size.Y);
    constexpr std::uint32_t black = 0;
    constexpr int run = 100;
    auto blackRun = [&](int x, int y, int dx, int dy) {
        for (int i = 0; i < run; ++i, x += dx, y += dy)
            if (x >= window.Width || y >= window.Height || window.At(x, y) != black)
                return false;
        return true;
    };
    for (int y = 0; y + run <= window.Height; ++y)
        for (int x = 0; x + run <= window.Width; ++x)
            if (window.At(x, y) == black && blackRun(x, y, 1, 0) && blackRun(x, y, 0, 1)) {
                Inset_ = {x, y};
                InsetSize_ = {2 * x, y + x};
                Trace("client area at (" + std::to_string(x) + "," + std::to_string(y) +
                      ") inside the window");
                return;
            }
    const std::string path = window.SavePng(ArtifactPath("window", "png"));
    Fail("no client area found inside the window's frame; the window: " +
         (path.empty() ? std::string("(not saved)") : path));
}

Image Session::Screenshot() const
{
    const Point size = ClientSize();
    return Grab(Display_, Client_, Inset_.X, Inset_.Y, size.X, size.Y);
}

Image Session::WaitFor(const std::function<bool(const Image&)>& done, Clock::duration timeout) const
{
    const auto deadline = Clock::now() + timeout;
    Image shot = Screenshot();
    while (!done(shot) && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        shot = Screenshot();
    }
    return shot;
}

void Session::Ping() const
{
    const Atom protocols = Intern(Display_, "WM_PROTOCOLS");
    const Atom ping = Intern(Display_, "_NET_WM_PING");
    Atom* supported = nullptr;
    int count = 0;
    bool answers = false;
    if (XGetWMProtocols(Display_, Client_, &supported, &count) != 0) {
        answers = std::find(supported, supported + count, ping) != supported + count;
        XFree(supported);
    }
    Trace(answers ? "ping" : "no ping protocol");
    if (!answers)
        return;
    // A program answers a ping only after the events queued before it.
    static long serial = 1000;
    const long stamp = ++serial;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Client_;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(Client_);
    XSendEvent(Display_, Client_, False, NoEventMask, &event);
    Sync();
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        while (XPending(Display_) > 0) {
            XEvent reply;
            XNextEvent(Display_, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == stamp) {
                Trace("pong");
                return;
            }
        }
        std::this_thread::sleep_for(5ms);
    }
}

Image Session::Settle() const
{
    Sync();
    Ping();
    // Painting follows the handling of input; wait for the picture to hold
    // still over a few looks.
    Image last = Screenshot();
    int still = 0;
    const auto deadline = Clock::now() + 3s;
    while (still < 3 && Clock::now() < deadline) {
        std::this_thread::sleep_for(30ms);
        Image shot = Screenshot();
        still = shot == last ? still + 1 : 0;
        last = std::move(shot);
    }
    Trace(still >= 3 ? "settled" : "still changing after 3 s");
    return last;
}

void Session::MoveToScreen(int x, int y) const
{
    XTestFakeMotionEvent(Display_, -1, x, y, CurrentTime);
    Sync();
}

void Session::MoveTo(int x, int y) const
{
    const Point origin = ClientOrigin();
    MoveToScreen(origin.X + x, origin.Y + y);
}

void Session::Press(unsigned button) const
{
    XTestFakeButtonEvent(Display_, button, True, CurrentTime);
    Sync();
}

void Session::Release(unsigned button) const
{
    XTestFakeButtonEvent(Display_, button, False, CurrentTime);
    Sync();
}

Point Session::Pointer() const
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(Display_, Client_, &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {x - Inset_.X, y - Inset_.Y};
}

void Session::GlideTo(int x, int y, int steps) const
{
    const Point from = Pointer();
    for (int i = 1; i <= steps; ++i)
        MoveTo(from.X + (x - from.X) * i / steps, from.Y + (y - from.Y) * i / steps);
}

CursorImage Session::Cursor() const
{
    Sync();
    XFixesCursorImage* raw = XFixesGetCursorImage(Display_);
    if (raw == nullptr)
        Fail("XFixesGetCursorImage failed");
    CursorImage cursor;
    cursor.Width = raw->width;
    cursor.Height = raw->height;
    cursor.HotX = raw->xhot;
    cursor.HotY = raw->yhot;
    if (raw->name != nullptr)
        cursor.Name = raw->name;
    for (int i = 0; i < cursor.Width * cursor.Height; ++i)
        cursor.Argb.push_back(static_cast<std::uint32_t>(raw->pixels[i]));
    XFree(raw);
    return cursor;
}

void Session::Key(const std::string& keysym) const
{
    const KeySym sym = XStringToKeysym(keysym.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(Display_, sym);
    if (code == 0)
        Fail("no key for keysym '" + keysym + "'");
    XTestFakeKeyEvent(Display_, code, True, CurrentTime);
    XTestFakeKeyEvent(Display_, code, False, CurrentTime);
    Sync();
}

void Session::ActivateAnotherWindow()
{
    if (Other_ == 0) {
        const int screen = DefaultScreen(Display_);
        const int size = 80;
        Other_ = XCreateSimpleWindow(Display_, DefaultRootWindow(Display_),
                                     DisplayWidth(Display_, screen) - size - 20,
                                     DisplayHeight(Display_, screen) - size - 40, size, size, 0,
                                     BlackPixel(Display_, screen), WhitePixel(Display_, screen));
        XStoreName(Display_, Other_, "another program");
        XSizeHints hints{};
        hints.flags = USPosition;
        hints.x = DisplayWidth(Display_, screen) - size - 20;
        hints.y = DisplayHeight(Display_, screen) - size - 40;
        XSetWMNormalHints(Display_, Other_, &hints);
        XMapRaised(Display_, Other_);
        Sync();
    }
    const auto deadline = Clock::now() + 10s;
    for (;;) {
        // As a taskbar asks the window manager to switch windows; where no
        // window manager takes the request, the focus is set directly.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = Other_;
        event.xclient.message_type = Intern(Display_, "_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(Display_, DefaultRootWindow(Display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        Sync();
        std::this_thread::sleep_for(50ms);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(Display_, &focus, &revert);
        if (focus == Other_)
            break;
        if (Viewable(Display_, Other_)) {
            XSetInputFocus(Display_, Other_, RevertToParent, CurrentTime);
            Sync();
        }
        if (Clock::now() >= deadline)
            Fail("another window could not be made the active one");
    }
    Trace("another window active");
    Settle();
}

Point Session::RequestClientSize(Point size)
{
    if (Target_.OwnFrame) {
        const Point origin = WindowOrigin();
        const Point window = WindowSize();
        const Point client = ClientSize();
        MoveToScreen(origin.X + window.X - 2, origin.Y + window.Y - 2);
        Press();
        const int dx = size.X - client.X;
        const int dy = size.Y - client.Y;
        for (int i = 1; i <= 6; ++i)
            MoveToScreen(origin.X + window.X - 2 + dx * i / 6, origin.Y + window.Y - 2 + dy * i / 6);
        Release();
    } else {
        XResizeWindow(Display_, Client_, static_cast<unsigned>(size.X), static_cast<unsigned>(size.Y));
        Sync();
        // A window manager that grants the request resizes at once; give a
        // program that undoes it the time to.
        std::this_thread::sleep_for(300ms);
    }
    Settle();
    return ClientSize();
}

Point Session::WaitForNewSize(Point before)
{
    Sync();
    const auto deadline = Clock::now() + 10s;
    while (ClientSize() == before && Clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    Settle();
    const Point after = ClientSize();
    Trace("client area " + std::to_string(after.X) + "x" + std::to_string(after.Y) + " at (" +
          std::to_string(ClientOrigin().X) + "," + std::to_string(ClientOrigin().Y) + "), window " +
          std::to_string(WindowSize().X) + "x" + std::to_string(WindowSize().Y) + " at (" +
          std::to_string(WindowOrigin().X) + "," + std::to_string(WindowOrigin().Y) + ")");
    return after;
}

Point Session::SetMaximized(bool on)
{
    const Point before = ClientSize();
    if (Target_.OwnFrame) {
        // A double click on the caption toggles the state, as on Windows.
        // The caption lies between the window's top edge and the client
        // area, away from the icon at its left and the buttons at its
        // right.
        const Point window = WindowOrigin();
        const Point client = ClientOrigin();
        const int x = client.X + before.X / 2;
        const int y = (std::max(window.Y, 0) + client.Y) / 2;
        MoveToScreen(x, y);
        for (int click = 0; click < 2; ++click) {
            Press();
            Release();
        }
        return WaitForNewSize(before);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Client_;
    event.xclient.message_type = Intern(Display_, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    event.xclient.data.l[1] = static_cast<long>(Intern(Display_, "_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(Intern(Display_, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(Display_, DefaultRootWindow(Display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    return WaitForNewSize(before);
}

Point Session::ChangeDpi(int dpi)
{
    const Point before = ClientSize();
    if (Target_.DpiChange.empty()) {
        Server_.AnnounceDpi(dpi);
    } else {
        auto env = Server_.ChildEnvironment(Target_.Environment);
        env.push_back("E2E_DPI=" + std::to_string(dpi));
        env.push_back("E2E_DPI_FROM=" + std::to_string(Dpi_));
        const std::string log = ArtifactPath("dpi-change", "log");
        const int status = RunCommand({"/bin/sh", "-c", Target_.DpiChange}, env, 120s, {}, log);
        std::ifstream in(log);
        const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(log);
        if (status != 0)
            Fail("DPI change '" + Target_.DpiChange + "' failed with status " + std::to_string(status) +
                 (output.empty() ? "" : ":\n" + output));
    }
    Dpi_ = dpi;
    return WaitForNewSize(before);
}

std::optional<int> Session::Close(Clock::duration timeout)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Client_;
    event.xclient.message_type = Intern(Display_, "WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Intern(Display_, "WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Display_, Client_, False, NoEventMask, &event);
    Sync();
    Trace("close sent");
    const auto status = Program_->Wait(timeout);
    Trace("program ended: " + (status ? std::to_string(*status) : std::string("still running")));
    return status;
}

}  // namespace e2e
