#include "tests/e2e/harness/Process.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Target.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

extern char** environ;

namespace e2e {

namespace {

std::vector<char*> CStrings(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const auto& s : strings)
        pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides)
{
    std::vector<std::string> current;
    for (char** e = environ; *e != nullptr; ++e)
        current.emplace_back(*e);
    return Overridden(std::move(current), overrides);
}

std::vector<std::string> Overridden(std::vector<std::string> environment,
                                    const std::vector<std::string>& overrides)
{
    for (const auto& entry : overrides) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&](const std::string& e) { return StartsWith(e, name); });
        environment.push_back(entry);
    }
    return environment;
}

struct Process::Redirections {
    std::string StdinPath;
    int KeepFd = -1;
    std::string OutputPath;  // standard output and error
    int Input = -1;
    int Output = -1;
    std::string ErrorPath;
};

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& stdinPath, int keepFd, const std::string& outputPath)
{
    Redirections redirections;
    redirections.StdinPath = stdinPath;
    redirections.KeepFd = keepFd;
    redirections.OutputPath = outputPath;
    Spawn(argv, environment, redirections);
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 int input, int output, const std::string& errorPath)
{
    Redirections redirections;
    redirections.Input = input;
    redirections.Output = output;
    redirections.ErrorPath = errorPath;
    Spawn(argv, environment, redirections);
}

void Process::Spawn(const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment, const Redirections& redirections)
{
    if (argv.empty())
        Fail("no command to run");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!redirections.StdinPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, redirections.StdinPath.c_str(), O_RDONLY, 0);
    if (redirections.Input >= 0)
        posix_spawn_file_actions_adddup2(&actions, redirections.Input, 0);
    if (redirections.Output >= 0)
        posix_spawn_file_actions_adddup2(&actions, redirections.Output, 1);
    if (redirections.KeepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, redirections.KeepFd, 3);
    if (!redirections.OutputPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, redirections.OutputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (!redirections.ErrorPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, redirections.ErrorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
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
    const int error =
        posix_spawnp(&Pid_, argv[0].c_str(), &actions, &attributes, args.data(), env.data());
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
    WaitUntil(timeout, 10ms, [&] {
        if (Status_)
            return true;  // reaped already
        int status = 0;
        const pid_t done = waitpid(Pid_, &status, WNOHANG);
        if (done == Pid_)
            Status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (done < 0 && errno != EINTR)
            Status_ = -1;
        return Status_.has_value();
    });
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

CommandOutput RunForOutput(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, Clock::duration timeout,
                           const std::string& label)
{
    // The command's output is appended to the log: one left by a test that
    // was killed would come first.
    const std::string log = ArtifactPath(label, "log");
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    CommandOutput output{RunCommand(argv, environment, timeout, {}, log), ReadText(log)};
    std::filesystem::remove(log, ignored);
    return output;
}

std::string ThreadStacks(int pid)
{
    return RunForOutput({ToolPath("thread-stacks"), std::to_string(pid)}, EnvironmentWith({}), 120s,
                        "stacks-" + std::to_string(pid))
        .Text;
}

void ShowLogIfFailed(const std::string& path, const std::string& what)
{
    if (::testing::Test::HasFailure()) {
        const std::string text = ReadText(path);
        if (!text.empty())
            std::fprintf(stderr, "---- output of %s\n%s%s---- end of %s\n", what.c_str(),
                         text.c_str(), text.back() == '\n' ? "" : "\n", what.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void RunOrFail(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               Clock::duration timeout, const std::string& label, const std::string& what)
{
    const auto [status, output] = RunForOutput(argv, environment, timeout, label);
    if (status != 0)
        Fail(what + " failed with status " + std::to_string(status) +
             (output.empty() ? "" : ":\n" + output));
}

}  // namespace e2e
