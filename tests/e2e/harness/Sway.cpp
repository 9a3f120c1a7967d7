#include "tests/e2e/harness/Sway.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// sway will not run as root; it runs as this system account, made once.
constexpr const char* kAccount = "ruler-sway";

struct Account {
    uid_t Uid;
    gid_t Gid;
};

Account EnsureAccount()
{
    std::optional<Account> found;
    // Tests running in parallel may race to make it; whoever loses finds it
    // made on the next look.
    const bool made = WaitUntil(30s, 100ms, [&] {
        if (const passwd* entry = getpwnam(kAccount)) {
            found = Account{entry->pw_uid, entry->pw_gid};
            return true;
        }
        RunCommand({"useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                    "/usr/sbin/nologin", kAccount},
                   EnvironmentWith({}), 30s);
        return false;
    });
    if (!made)
        Fail(std::string("cannot make the account ") + kAccount + " that sway runs as (useradd)");
    return *found;
}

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
        0x72756358,  // "Xcur"
        16, 0x10000, 1,                   // header size, version, one entry
        0xfffd0002, 24, 28,               // the entry: an image, size 24, at byte 28
        36, 0xfffd0002, 24, 1, 1, 1, 0, 0, 0,  // image header: 1x1, hot spot 0,0
        0,                                // its one pixel, transparent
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
    for (const char* name :
         {"default", "arrow", "top_left_arrow", "left_arrow", "size_hor", "sb_h_double_arrow", "h_double_arrow",
          "ew-resize", "col-resize", "e-resize", "w-resize", "size_ver", "sb_v_double_arrow", "v_double_arrow",
          "ns-resize", "row-resize", "n-resize", "s-resize", "text", "xterm", "ibeam", "pointer", "hand1",
          "hand2", "pointing_hand", "wait", "watch", "progress", "left_ptr_watch", "half-busy", "not-allowed",
          "forbidden", "crossed_circle", "grab", "openhand", "grabbing", "closedhand", "size_all", "fleur",
          "all-scroll", "move", "cross", "crosshair", "split_h", "split_v", "copy", "link", "help",
          "whats_this", "question_arrow", "nwse-resize", "nesw-resize", "size_fdiag", "size_bdiag",
          "top_left_corner", "top_right_corner", "bottom_left_corner", "bottom_right_corner", "top_side",
          "bottom_side", "left_side", "right_side", "ne-resize", "nw-resize", "se-resize", "sw-resize"})
        std::filesystem::create_symlink("left_ptr", dir + "/" + name);
    std::filesystem::permissions(root, std::filesystem::perms(0755));
}

}  // namespace

Compositor::Compositor(const CompositorOptions& options) : Options_(options), Scale_(options.Scale)
{
    const Account account = EnsureAccount();
    RuntimeDir_ = MakeDirectory("ruler-sway");
    ClientRuntimeDir_ = MakeDirectory("ruler-client");
    CursorPath_ = RuntimeDir_ + "/cursors";
    WriteBlankCursorTheme(CursorPath_);
    if (chown(RuntimeDir_.c_str(), account.Uid, account.Gid) != 0)
        Fail("cannot hand " + RuntimeDir_ + " to " + kAccount);
    Socket_ = RuntimeDir_ + "/wayland-1";

    const std::string config = RuntimeDir_ + "/config";
    {
        std::ofstream out(config);
        out << "xwayland disable\n"
            << "output HEADLESS-1 resolution " << options.Width << "x" << options.Height
            << " position 0 0 scale " << Scale_.Text() << "\n"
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

    Log_ = ArtifactPath("sway", "log");
    std::filesystem::remove(Log_);
    Sway_ = std::make_unique<Process>(
        std::vector<std::string>{"runuser", "-u", kAccount, "--", "env", "-i", "HOME=" + RuntimeDir_,
                                 "PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + RuntimeDir_,
                                 "WAYLAND_DISPLAY=wayland-1", "XCURSOR_PATH=" + CursorPath_,
                                 "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                                 "sway", "-c", config},
        EnvironmentWith({}), "", -1, Log_);

    // Up once its IPC socket answers with the output configured.
    const bool up = WaitUntil(30s, 50ms, [&] {
        if (!Sway_->Running())
            return true;
        for (const auto& entry : std::filesystem::directory_iterator(RuntimeDir_))
            if (StartsWith(entry.path().filename().string(), "sway-ipc."))
                IpcSocket_ = entry.path().string();
        if (IpcSocket_.empty() || !std::filesystem::exists(Socket_))
            return false;
        const std::string out = ArtifactPath("outputs", "json");
        const int status = RunCommand({"swaymsg", "-s", IpcSocket_, "-t", "get_outputs", "-r"},
                                      EnvironmentWith({}), 10s, {}, out);
        const std::string text = ReadText(out);
        std::filesystem::remove(out);
        return status == 0 && text.find("HEADLESS-1") != std::string::npos;
    });
    if (!Sway_->Running())
        Fail("sway ended with status " + std::to_string(Sway_->Wait(0s).value_or(-1)) + ":\n" + ReadText(Log_));
    if (!up)
        Fail("sway did not come up within 30 s:\n" + ReadText(Log_));
    Trace("sway up in " + RuntimeDir_);
}

Compositor::~Compositor()
{
    if (Sway_ && Sway_->Running()) {
        // sway exits before it answers, which swaymsg complains of.
        RunCommand({"swaymsg", "-s", IpcSocket_, "exit"}, EnvironmentWith({}), 10s, {}, "/dev/null");
        if (!Sway_->Wait(10s))
            Sway_->Stop();
    }
    Sway_.reset();
    ShowLogIfFailed(Log_, "sway");
    std::error_code ignored;
    std::filesystem::remove_all(RuntimeDir_, ignored);
    std::filesystem::remove_all(ClientRuntimeDir_, ignored);
}

std::vector<std::string> Compositor::ClientEnvironment(const std::vector<std::string>& extra) const
{
    auto environment = Overridden(EnvironmentWith({"WAYLAND_DISPLAY=" + Socket_,
                                                   "XDG_RUNTIME_DIR=" + ClientRuntimeDir_,
                                                   "XCURSOR_PATH=" + CursorPath_, "XCURSOR_THEME=blank"}),
                                  extra);
    std::erase_if(environment, [](const std::string& e) { return StartsWith(e, "DISPLAY="); });
    return environment;
}

std::string Compositor::Message(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"swaymsg", "-s", IpcSocket_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string out = ArtifactPath("swaymsg", "out");
    std::filesystem::remove(out);
    const int status = RunCommand(command, EnvironmentWith({}), 20s, {}, out);
    std::string text = ReadText(out);
    std::filesystem::remove(out);
    if (status != 0)
        Fail("'" + Joined(command) + "' failed with status " + std::to_string(status) + ":\n" + text);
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
    const std::string out = ArtifactPath("jq", "out");
    const int status = RunCommand(command, EnvironmentWith({}), 20s, {}, out);
    std::string text = ReadText(out);
    std::filesystem::remove(out);
    std::filesystem::remove(reply);
    if (status != 0)
        Fail("'" + Joined(command) + "' failed with status " + std::to_string(status) + ":\n" + text);
    return text;
}

void Compositor::SetScale(OutputScale scale)
{
    Message({"output", "HEADLESS-1", "scale", scale.Text()});
    const bool applied = WaitUntil(10s, 20ms, [&] {
        return std::atof(Query("get_outputs", {".[] | select(.name == \"HEADLESS-1\") | .scale"}).c_str()) ==
               scale.Factor();
    });
    if (!applied)
        Fail("sway did not take the output scale " + scale.Text());
    Scale_ = scale;
}

std::optional<WaylandWindow> Compositor::FindWindow(const std::string& appId) const
{
    // x y width height focused, of the view's content area in the layout.
    std::istringstream words(Query(
        "get_tree", {"--arg", "id", appId,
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

}  // namespace e2e
