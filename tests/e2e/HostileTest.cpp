// The Linux program under hostile conditions, process by process: its
// display dying under the error box, a screen or a window system plugin
// that does not exist, too few file descriptors, no thread to be had, an
// absurd DPI override, its window destroyed by another program. Each ends
// with a status and, where the program can tell, one line; never a signal
// (no core dump), never a hang.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Harness.h"

namespace e2e {
namespace {

const std::string kProgram = RULER_PROGRAM;
const std::string kNoBitmapProgram = RULER_NO_BITMAP_PROGRAM;
constexpr const char* kNeeds = "; this program needs a graphical desktop (X11 or Wayland)";

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program run through the shell with `limits` (ulimit options) first.
std::vector<std::string> Limited(const std::string& limits, const std::string& program = kProgram)
{
    return {"/bin/sh", "-c", "ulimit -c 0 && " + (limits.empty() ? "" : "ulimit " + limits + " && ") + "exec \"$0\"",
            program};
}

Target ProgramTarget(std::vector<std::string> command, std::vector<std::string> environment = {})
{
    Target target;
    target.Name = "qt";
    target.Command = std::move(command);
    target.Environment = std::move(environment);
    return target;
}

// ---------------------------------------------------------------- refused at once

struct RefusalCase {
    const char* Name;
    std::string Limits;                    // for ulimit
    std::vector<std::string> Environment;  // NAME=VALUE; DISPLAY=@ is the test's server, @.99 a screen it lacks
    std::string Line;                      // after "ruler: "; @ is the server's name
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class Refused : public ::testing::TestWithParam<RefusalCase> {};

std::string WithServer(std::string text, const std::string& server)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + server.size()))
        text.replace(at, 1, server);
    return text;
}

TEST_P(Refused, EndsWithStatusOneAndOneLine)
{
    const RefusalCase& c = GetParam();
    XServer server;
    std::vector<std::string> environment;
    for (const std::string& variable : c.Environment)
        environment.push_back(WithServer(variable, server.Name()));
    const std::string log = ArtifactPath("program", "log");
    const int status = RunCommand(Limited(c.Limits), server.ChildEnvironment(environment), 60s, {}, log);
    const std::string output = Contents(log);
    ShowLogIfFailed(log, "the program");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "ruler: " + WithServer(c.Line, server.Name()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, Refused,
    ::testing::Values(
        RefusalCase{"AScreenTheServerDoesNotHave", "", {"DISPLAY=@.99"},
                    std::string("cannot open the X display \"@.99\"") + kNeeds},
        RefusalCase{"AnUnknownWindowSystemPlugin", "", {"QT_QPA_PLATFORM=bogus"},
                    "QT_QPA_PLATFORM is \"bogus\", and no window system plugin of that name is installed"},
        RefusalCase{"TooFewFileDescriptors", "-n 8", {},
                    "no more than 8 files may be open at once (ulimit -n), and this program needs 64"}),
    [](const ::testing::TestParamInfo<RefusalCase>& paramInfo) { return paramInfo.param.Name; });

// ---------------------------------------------------------------- runs regardless

struct RunCase {
    const char* Name;
    std::string Limits;
    std::vector<std::string> Environment;
    Point Client;  // the client area it opens with
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }

class RunsRegardless : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunsRegardless, OpensItsWindowAndClosesWithStatusZero)
{
    const RunCase& c = GetParam();
    ServerOptions options;
    options.WindowManager = true;
    XServer server(options);
    const Target target = ProgramTarget(Limited(c.Limits), c.Environment);
    Session app(server, target);
    EXPECT_EQ(app.ClientSize(), c.Client);
    EXPECT_EQ(app.Close(60s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, RunsRegardless,
    ::testing::Values(
        // The soft limit is raised where the hard one allows.
        RunCase{"FewFileDescriptorsUntilRaised", "-S -n 8", {}, {994, 195}},
        // DPI overrides far past any monitor's are taken as 960 DPI.
        RunCase{"FontDpi5000", "", {"QT_FONT_DPI=5000"}, {9940, 1950}},
        RunCase{"FontDpiThreeMillion", "", {"QT_FONT_DPI=3000000"}, {9940, 1950}},
        RunCase{"FontDpiIntMax", "", {"QT_FONT_DPI=2147483647"}, {9940, 1950}}),
    [](const ::testing::TestParamInfo<RunCase>& paramInfo) { return paramInfo.param.Name; });

// Whether the process's main thread is blocked, waiting for events or for
// another thread, rather than ended or busy.
bool Blocked(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    in >> number;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll || number == SYS_futex;
}

// No thread can be made with a default stack larger than the address space.
// The program's font warming goes without, and the program goes on; the
// toolkit then waits forever for threads of its own (its painting on any
// platform, its X connection on X11), which is the toolkit's to mend: what
// is checked is that the program does not end on its own failure first.
TEST(Hostile, NoThreadToBeHadTheProgramGoesOnWithoutFontWarming)
{
    const std::string log = ArtifactPath("program", "log");
    Process program(Limited("-s 214748364800"), EnvironmentWith({"QT_QPA_PLATFORM=offscreen"}), {}, -1, log);
    // Blocked at ten looks in a row: past start-up, not a passing lock.
    int blockedLooks = 0;
    for (int look = 0; look < 3000 && blockedLooks < 10 && program.Running(); ++look) {
        std::this_thread::sleep_for(20ms);
        blockedLooks = Blocked(program.Pid()) ? blockedLooks + 1 : 0;
    }
    EXPECT_EQ(blockedLooks, 10) << "exit status " << program.Wait(0s).value_or(-1);
    const std::string output = Contents(log);
    EXPECT_EQ(output.find("terminate called"), std::string::npos) << output;
    program.Stop();
    ShowLogIfFailed(log, "the program");
}

// ---------------------------------------------------------------- gone from under it

TEST(Hostile, TheDisplayDyingUnderTheErrorBoxEndsWithStatusOne)
{
    auto server = std::make_unique<XServer>();
    // The strip's bitmap refused: the error box is open while the window is
    // being made.
    const Target target = ProgramTarget(Limited("", kNoBitmapProgram));
    Session box(*server, target, "ruler_no_bitmap");
    server.reset();
    EXPECT_EQ(box.Program().Wait(60s), std::optional<int>(1));
}

TEST(Hostile, TheWindowDestroyedByAnotherProgramEndsItWithStatusZero)
{
    ServerOptions options;
    options.WindowManager = true;
    XServer server(options);
    const Target target = ProgramTarget(Limited(""));
    Session app(server, target);
    ASSERT_EQ(RunCommand({"xdotool", "windowclose", std::to_string(app.Client())}, server.ChildEnvironment(),
                         30s),
              0);
    EXPECT_EQ(app.Program().Wait(60s), std::optional<int>(0));
}

}  // namespace
}  // namespace e2e
