// The Linux program under hostile conditions, process by process: its
// display dying under the error box, a screen or a window system plugin
// that does not exist, too few file descriptors, no thread to be had, too
// little address space (swept from 60 to 300 MB), an absurd DPI override,
// its window destroyed by another program. Each ends
// with a status and, where the program can tell, one line; never a signal
// (no core dump), never a hang.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Harness.h"
#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/XWindow.h"

// This test is built with the program's own flags: under the linux-asan
// preset both are sanitized (GCC says so with __SANITIZE_ADDRESS__, Clang
// through __has_feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RULER_CLANG_ASAN 1
#endif
#endif
#ifndef RULER_CLANG_ASAN
#define RULER_CLANG_ASAN 0
#endif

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
    return {"/bin/sh", "-c",
            "ulimit -c 0 && " + (limits.empty() ? "" : "ulimit " + limits + " && ") + "exec \"$0\"",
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
    std::string Limits;  // for ulimit
    std::vector<std::string>
        Environment;   // NAME=VALUE; DISPLAY=@ is the test's server, @.99 a screen it lacks
    std::string Line;  // after "ruler: "; @ is the server's name
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Refused : public ::testing::TestWithParam<RefusalCase> {};

std::string WithServer(std::string text, const std::string& server)
{
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + server.size()))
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
    const int status =
        RunCommand(Limited(c.Limits), server.ChildEnvironment(environment), 60s, {}, log);
    const std::string output = Contents(log);
    ShowLogIfFailed(log, "the program");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "ruler: " + WithServer(c.Line, server.Name()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, Refused,
    ::testing::Values(
        RefusalCase{"AScreenTheServerDoesNotHave",
                    "",
                    {"DISPLAY=@.99"},
                    std::string("cannot open the X display \"@.99\"") + kNeeds},
        RefusalCase{
            "AnUnknownWindowSystemPlugin",
            "",
            {"QT_QPA_PLATFORM=bogus"},
            "QT_QPA_PLATFORM is \"bogus\", and no window system plugin of that name is installed"},
        RefusalCase{
            "TooFewFileDescriptors",
            "-n 8",
            {},
            "no more than 8 files may be open at once (ulimit -n), and this program needs 64"}),
    [](const ::testing::TestParamInfo<RefusalCase>& paramInfo) { return paramInfo.param.Name; });

// ---------------------------------------------------------------- runs regardless

struct RunCase {
    const char* Name;
    std::string Limits;
    std::vector<std::string> Environment;
    Point Client;  // the client area it opens with
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.Name;
}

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

// No thread can be made with a default stack larger than the address space.
// The program's font warming goes without; the threads the toolkit would
// wait for forever (D-Bus's, the painting pool's, the X connection's
// reader) cannot start either, and the program says so and ends, before
// any window, rather than wait.
TEST(Hostile, NoThreadToBeHadEndsWithStatusOneAndOneLine)
{
    XServer server;
    const std::string log = ArtifactPath("program", "log");
    const int status =
        RunCommand(Limited("-s 214748364800"), server.ChildEnvironment(), 60s, {}, log);
    const std::string output = Contents(log);
    ShowLogIfFailed(log, "the program");
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("ruler: the toolkit (Qt) cannot start the threads it needs: too little "
                          "memory for their "
                          "stacks (ulimit -s, ulimit -v) or too many threads (ulimit -u)\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("terminate called"), std::string::npos) << output;
}

// ---------------------------------------------------------------- too little memory

// How one run under an address-space limit went.
struct LimitRun {
    bool NoBitmap = false;  // the program with the strip's bitmap refused
    int Megabytes = 0;
    bool OneArena = false;  // MALLOC_ARENA_MAX=1
    std::string Seen;       // what happened, in a few words
    bool Fine = false;
};

// The last line of `output` that is not empty.
std::string LastLine(const std::string& output)
{
    const std::size_t end = output.find_last_not_of('\n');
    if (end == std::string::npos)
        return {};
    const std::size_t newline = output.rfind('\n', end);
    const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
    return output.substr(begin, end + 1 - begin);
}

// An end without a window is fine when it says why: the program's own line
// (status 1), or one of the stops of the libraries under it that
// docs/architecture.md lists, each told by its status and its words.
bool ClearEnd(int status, const std::string& output, const std::string& name, std::string& why)
{
    if (status == 1 &&
        (StartsWith(output, name + ": ") || output.find("\n" + name + ": ") != std::string::npos))
        why = "its own line";
    else if (status == 127 &&
             output.find("error while loading shared libraries") != std::string::npos)
        why = "the libraries could not be loaded";
    else if (status == 134 &&
             output.find("Could not load the Qt platform plugin") != std::string::npos)
        why = "Qt could not load its platform plugin";
    else if (status == 139 && output.find("Fontconfig error") != std::string::npos &&
             output.find("out of memory") != std::string::npos)
        why = "fontconfig crashed on its own allocation failure";
    else
        return false;
    return true;
}

// How a program that was shown and closed, as a user would, came to an end.
struct Ending {
    std::vector<std::string> Closed;  // what was closed, in order: "window", "error box"
    std::optional<int> Exit;          // its status; none while it still runs
    std::string Hang;                 // where it still runs, how it was left waiting
};

// Closes whatever the program shows first (an error box, the window) as a
// user closes it, and then whatever follows, until it ends. It hangs when
// nothing is shown within `start` (`grace` after a close), or when a close
// does not take within `grace`.
Ending CloseUntilItEnds(::Display* display, Process& program, const std::string& boxTitle,
                        std::chrono::milliseconds start, std::chrono::milliseconds grace)
{
    Ending ending;
    auto deadline = start;
    const auto seconds = [](std::chrono::milliseconds d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(d).count());
    };
    for (;;) {
        Window form = 0;
        Window box = 0;
        WaitUntil(deadline, 50ms, [&] {
            form = FindViewable(display, DefaultRootWindow(display), "Form1");
            box = form != 0 ? 0 : FindViewable(display, DefaultRootWindow(display), boxTitle);
            return form != 0 || box != 0 || !program.Running();
        });
        const Window shown = form != 0 ? form : box;
        if (shown == 0) {
            ending.Exit = program.Wait(0s);
            if (!ending.Exit)
                ending.Hang = "still running after " + seconds(deadline) + " s";
            return ending;
        }
        // As the window manager's close button does; the error box's close
        // is its OK.
        SendClientMessage(display, shown, "WM_PROTOCOLS",
                          {static_cast<long>(Intern(display, "WM_DELETE_WINDOW")), CurrentTime},
                          Recipient::Window);
        const std::string what = form != 0 ? "window" : "error box";
        // The window (or box) goes, then comes what follows.
        if (!WaitUntil(grace, 50ms,
                       [&] { return !Viewable(display, shown) || !program.Running(); })) {
            ending.Hang = "still running, its " + what + " still shown, " + seconds(grace) +
                          " s after its close";
            return ending;
        }
        ending.Closed.push_back(what);
        deadline = grace;
    }
}

// Whether an ending is one the program may come to under a limit, and in a
// few words what it was: status 0 once its window was closed, else a clear
// end (ClearEnd) of its own.
void Judge(const Ending& ending, const std::string& output, const std::string& name, LimitRun& run)
{
    std::string opened;
    for (const std::string& what : ending.Closed)
        opened += what + " closed, ";
    if (!ending.Exit) {
        run.Seen = opened + ending.Hang + ": " + LastLine(output);
        run.Fine = false;
    } else if (!ending.Closed.empty() && ending.Closed.back() == "window") {
        run.Seen = opened + "status " + std::to_string(*ending.Exit);
        run.Fine = *ending.Exit == 0;
    } else {
        std::string why;
        run.Fine = ClearEnd(*ending.Exit, output, name, why);
        run.Seen = opened + "ended with status " + std::to_string(*ending.Exit) + " (" +
                   (run.Fine ? why : "\"" + LastLine(output) + "\"") + ")";
    }
}

// The program under `megabytes` of address space (ulimit -v), on a server of
// its own with openbox, shown and closed until it ends (CloseUntilItEnds) and
// judged (Judge); a run that fails leaves its output, and a hung program its
// threads' stacks, on standard error.
LimitRun RunUnderLimit(int megabytes, bool oneArena, bool noBitmap)
{
    LimitRun run;
    run.NoBitmap = noBitmap;
    run.Megabytes = megabytes;
    run.OneArena = oneArena;
    constexpr auto kStart = 60s;  // start-up, with the other runs beside it
    constexpr auto kGrace = 10s;  // from a close to the end or the next window
    try {
        ServerOptions options;
        options.WindowManager = true;
        XServer server(options);
        const std::string log =
            ArtifactPath(std::string(noBitmap ? "no-bitmap-" : "") + "limit-" +
                             std::to_string(megabytes) + (oneArena ? "-one-arena" : ""),
                         "log");
        std::vector<std::string> extra;
        if (oneArena)
            extra.push_back("MALLOC_ARENA_MAX=1");
        Process program(Limited("-v " + std::to_string(megabytes * 1024),
                                noBitmap ? kNoBitmapProgram : kProgram),
                        server.ChildEnvironment(extra), {}, -1, log);
        // The error box's title, and the start of the program's own lines.
        const std::string name = noBitmap ? "ruler_no_bitmap" : "ruler";
        const Ending ending = CloseUntilItEnds(server.Display(), program, name, kStart, kGrace);
        // A hung program's threads, and the server's windows, while it still runs.
        const std::string stacks =
            ending.Exit ? "" : ThreadStacks(program.Pid()) + server.WindowTree();
        Judge(ending, Contents(log), name, run);
        program.Stop();
        if (!run.Fine)
            std::fprintf(stderr, "--- the output of %s at %d MB%s:\n%s\n%s", name.c_str(),
                         megabytes, oneArena ? " (MALLOC_ARENA_MAX=1)" : "", Contents(log).c_str(),
                         stacks.c_str());
        std::filesystem::remove(log);
    } catch (const std::exception& e) {
        run.Seen = std::string("the harness failed: ") + e.what();
    }
    return run;
}

// From too little memory for the libraries to load to enough for the
// window, with glibc's default malloc arenas and with a single one: every
// run opens its window (or its error box, then the window) and ends with
// status 0 when closed, or ends on its own within seconds with a line that
// says why. Never a run left waiting.
TEST(Hostile, UnderAnyAddressSpaceLimitAWindowOrAClearEnd)
{
#if defined(__SANITIZE_ADDRESS__) || RULER_CLANG_ASAN
    // AddressSanitizer reserves terabytes of address space for its shadow
    // memory at start-up: under any of these limits the sanitized program
    // cannot even start, so the sweep would measure the sanitizer.
    GTEST_SKIP() << "built with AddressSanitizer, which needs far more address space than any "
                    "limit swept here";
#endif
    // Closer together where the outcome changes (docs/benchmarks.md);
    // the program whose bitmap is refused, for its error box, at a few.
    std::vector<LimitRun> limits;
    for (const int megabytes : {60, 80, 90, 100, 110, 120, 130, 140, 160, 180, 200, 250, 300})
        for (const bool oneArena : {false, true})
            limits.push_back({false, megabytes, oneArena, {}, false});
    for (const int megabytes : {120, 160, 250})
        for (const bool oneArena : {false, true})
            limits.push_back({true, megabytes, oneArena, {}, false});
    std::vector<LimitRun> runs(limits.size());
    // A few at a time: each has its X server, window manager and program.
    constexpr std::size_t kAtOnce = 6;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < kAtOnce; ++w)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < limits.size(); i = next++)
                runs[i] =
                    RunUnderLimit(limits[i].Megabytes, limits[i].OneArena, limits[i].NoBitmap);
        });
    for (std::thread& worker : workers)
        worker.join();
    std::string table;
    for (const LimitRun& run : runs) {
        const std::string name = std::string(run.NoBitmap ? "no bitmap, " : "") +
                                 std::to_string(run.Megabytes) + " MB" +
                                 (run.OneArena ? ", MALLOC_ARENA_MAX=1" : "");
        table += (run.Fine ? "  " : "! ") + name + ": " + run.Seen + "\n";
        EXPECT_TRUE(run.Fine) << name << ": " << run.Seen;
    }
    std::printf("%s", table.c_str());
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
    ASSERT_EQ(RunCommand({"xdotool", "windowclose", std::to_string(app.Client())},
                         server.ChildEnvironment(), 30s),
              0);
    EXPECT_EQ(app.Program().Wait(60s), std::optional<int>(0));
}

}  // namespace
}  // namespace e2e
