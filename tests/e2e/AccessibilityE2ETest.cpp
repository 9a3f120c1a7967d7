// The program as assistive technology reads it over AT-SPI, through Qt's
// bridge, on X11 and on Wayland alike: a private session bus with the
// accessibility bus on it (at-spi2-core), the tree read by pyatspi
// (atspi-reader.py) as a screen reader does, before and after the strip is
// panned by a drag and by a step of the scroll bar.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/StripScenario.h"
#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Sway.h"
#include "tests/e2e/harness/WaylandInput.h"
#include "tests/e2e/harness/WaylandSession.h"

namespace e2e {
namespace {

std::string InputClientPath;

// A session bus of the test's own, on which the accessibility bus is
// started before the program, as a desktop session has it; the program and
// everything else the test starts use it.
class SessionBus {
public:
    SessionBus()
    {
        const std::string addressFile = ArtifactPath("session-bus", "address");
        std::filesystem::remove(addressFile);
        // The accessibility bus's launcher puts its socket in the runtime
        // directory, named after the display: one of the test's own, so that
        // tests running side by side do not share it.
        RuntimeDir_ = ArtifactPath("session-bus", "runtime");
        std::filesystem::remove_all(RuntimeDir_);
        std::filesystem::create_directories(RuntimeDir_);
        std::filesystem::permissions(RuntimeDir_, std::filesystem::perms::owner_all);
        Daemon_ = std::make_unique<Process>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
            EnvironmentWith({"XDG_RUNTIME_DIR=" + RuntimeDir_}), "", -1, addressFile);
        std::string address;
        WaitUntil(20s, 20ms, [&] {
            std::ifstream in(addressFile);
            return static_cast<bool>(std::getline(in, address)) && !address.empty();
        });
        if (address.empty())
            Fail("dbus-daemon printed no address");
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // Qt's bridge serves whether or not a screen reader has said it
        // runs (org.a11y.Status): the reader below says nothing of itself.
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        RunOrFail({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                   "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                  EnvironmentWith({}), 30s, "a11y-bus", "starting the accessibility bus");
    }

    ~SessionBus()
    {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        Daemon_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(RuntimeDir_, ignored);
    }

private:
    std::string RuntimeDir_;
    std::unique_ptr<Process> Daemon_;
};

// One object of the tree as the reader prints it.
struct Node {
    int Depth;
    std::string Role, Name, States, Value;
    bool Has(const std::string& state) const
    {
        return ("," + States + ",").find("," + state + ",") != std::string::npos;
    }
};

std::ostream& operator<<(std::ostream& out, const Node& n)
{
    return out << n.Depth << " " << n.Role << " \"" << n.Name << "\" [" << n.States << "] "
               << n.Value;
}

// atspi-reader.py on the program's process, spoken to through pipes.
class Reader {
public:
    explicit Reader(int pid)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            Fail("no pipe for the AT-SPI reader");
        Log_ = ArtifactPath("atspi-reader", "log");
        Child_ = std::make_unique<Process>(
            std::vector<std::string>{E2E_ATSPI_READER, std::to_string(pid)}, EnvironmentWith({}),
            in[0], out[1], Log_);
        close(in[0]);
        close(out[1]);
        To_ = in[1];
        From_ = out[0];
        const std::string first = ReadLine(60s);
        if (first != "ready")
            Fail("the AT-SPI reader did not find the program: " + first);
    }

    ~Reader()
    {
        close(To_);
        close(From_);
        Child_.reset();
        ShowLogIfFailed(Log_, "atspi-reader.py");
    }

    std::vector<Node> Tree()
    {
        Send("tree");
        std::vector<Node> nodes;
        for (std::string line = ReadLine(30s); line != "end"; line = ReadLine(30s)) {
            if (line.empty())
                Fail("the AT-SPI reader stopped in the middle of the tree");
            std::istringstream fields(line);
            Node n;
            std::string depth;
            std::getline(fields, depth, '\t');
            std::getline(fields, n.Role, '\t');
            std::getline(fields, n.Name, '\t');
            std::getline(fields, n.States, '\t');
            std::getline(fields, n.Value, '\t');
            n.Depth = std::stoi(depth);
            nodes.push_back(n);
        }
        return nodes;
    }

    // "yes", or what the image did announce.
    std::string Renamed(const std::string& name)
    {
        Send("renamed " + name);
        return ReadLine(30s);
    }

private:
    std::unique_ptr<Process> Child_;
    std::string Log_;
    int To_ = -1, From_ = -1;
    std::string Buffer_;

    void Send(const std::string& command)
    {
        const std::string line = command + "\n";
        if (write(To_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            Fail("the AT-SPI reader took no command");
    }

    // A line, or "" when none came in time.
    std::string ReadLine(Clock::duration timeout)
    {
        const auto end = Clock::now() + timeout;
        for (;;) {
            const auto newline = Buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = Buffer_.substr(0, newline);
                Buffer_.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{From_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                return "";
            char chunk[4096];
            const ssize_t n = read(From_, chunk, sizeof chunk);
            if (n <= 0)
                return "";
            Buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
};

const Node* Find(const std::vector<Node>& tree, const std::string& role)
{
    for (const Node& n : tree) {
        if (n.Role == role)
            return &n;
    }
    return nullptr;
}

std::string Shown(const std::vector<Node>& tree)
{
    std::ostringstream out;
    for (const Node& n : tree)
        out << "\n  " << n;
    return out.str();
}

class ReadByAScreenReader : public StripScenario {
protected:
    // The window, its scroll bar at `position` and the strip named by the
    // columns in view, `first` on, as the reader finds them.
    void ExpectTree(int position, int first, const std::string& after)
    {
        const std::vector<Node> tree = Read->Tree();
        const std::string at = after + ":" + Shown(tree);
        Trace("the tree " + at);
        ASSERT_GE(tree.size(), 4u) << at;
        EXPECT_EQ(tree[0].Role, "application") << at;
        const Node& frame = tree[1];
        EXPECT_EQ(frame.Depth, 1) << at;
        EXPECT_EQ(frame.Role, "frame") << at;
        EXPECT_EQ(frame.Name, "Form1") << at;
        EXPECT_TRUE(frame.Has("visible") && frame.Has("showing")) << at;
        // A single frame: the window cannot be resized.
        EXPECT_FALSE(frame.Has("resizable")) << at;

        const Node* bar = Find(tree, "scroll bar");
        ASSERT_NE(bar, nullptr) << at;
        EXPECT_EQ(bar->Depth, 2) << at;
        EXPECT_EQ(bar->Name, "Ruler position") << at;
        EXPECT_TRUE(bar->Has("focusable")) << at;
        EXPECT_EQ(bar->Value, std::to_string(position) + " 0 36000 10") << at;

        const Node* strip = Find(tree, "image");
        ASSERT_NE(strip, nullptr) << at;
        EXPECT_EQ(strip->Depth, 2) << at;
        EXPECT_EQ(strip->Name, StripName(first)) << at;
        EXPECT_TRUE(strip->Has("visible") && strip->Has("showing")) << at;
    }

    std::string StripName(int first) const
    {
        return "Ruler, " + std::to_string(first) + " to " +
               std::to_string(first + ViewportWidth() - 1) + " of 36000";
    }

    // The strip's new name, announced to whoever listens, once the
    // viewport shows the strip at -`first`.
    void ExpectAnnounced(int first, const std::string& after)
    {
        ExpectOffset(-first, after);
        EXPECT_EQ(Read->Renamed(StripName(first)), "yes") << after;
    }

    void PanAndRead()
    {
        Read = std::make_unique<Reader>(Window->Program().Pid());
        ExpectTree(0, 0, "as opened");

        Stroke(600, kGrabRow, 500);
        ExpectAnnounced(100, "after a drag by -100");
        ExpectTree(0, 100, "after a drag by -100");

        // The bar has the focus from the start; it keeps its own position
        // through a drag.
        Window->Key("Right");
        ExpectAnnounced(10, "after a step of the scroll bar");
        ExpectTree(10, 10, "after a step of the scroll bar");
    }

    std::unique_ptr<SessionBus> Bus = std::make_unique<SessionBus>();
    std::unique_ptr<Reader> Read;
};

class OnX11 : public ReadByAScreenReader {
protected:
    void SetUp() override
    {
        ServerOptions options;
        options.WindowManager = true;
        Server = std::make_unique<XServer>(options);
        Ref = &Reference::For(*Server, CurrentTarget());
        App = std::make_unique<Session>(*Server, CurrentTarget());
        Window = App.get();
    }

    void TearDown() override
    {
        ExpectCleanEnd();
        Read.reset();
        App.reset();
        Server.reset();
    }

    std::unique_ptr<XServer> Server;
    std::unique_ptr<Session> App;
};

TEST_F(OnX11, AFrameANamedScrollBarAndTheStripNamedByWhatIsInView)
{
    PanAndRead();
}

class OnWayland : public ReadByAScreenReader {
protected:
    void SetUp() override
    {
        Sway = std::make_unique<Compositor>(CompositorOptions{});
        Input = std::make_unique<VirtualInput>(*Sway, InputClientPath);
        Ref = &WaylandReference(*Sway, CurrentTarget());
        App = std::make_unique<WaylandSession>(*Sway, *Input, CurrentTarget());
        Window = App.get();
    }

    void TearDown() override
    {
        ExpectCleanEnd();
        Read.reset();
        App.reset();
        Input.reset();
        Sway.reset();
    }

    std::unique_ptr<Compositor> Sway;
    std::unique_ptr<VirtualInput> Input;
    std::unique_ptr<WaylandSession> App;
};

TEST_F(OnWayland, AFrameANamedScrollBarAndTheStripNamedByWhatIsInView)
{
    PanAndRead();
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv)
{
    // --input-client=PATH: the virtual pointer and keyboard client.
    return e2e::RunScenarios(argc, argv, {{"--input-client=", &e2e::InputClientPath}});
}
