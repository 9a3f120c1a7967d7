// Child processes: the servers, the program under test and the commands the
// harness runs.
#pragma once

#include "tests/e2e/harness/Wait.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A child process, ended (TERM, then KILL) when the object goes.
class Process {
public:
    // `environment` replaces the inherited one. `stdinPath`, if given, is
    // opened as standard input. `keepFd` is handed down as descriptor 3.
    // `outputPath`, if given, takes its standard output and error (appended):
    // whatever the child leaves running behind it (Wine's system processes
    // do) then holds that file open, not the test's own output, which the
    // test runner waits on to close.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& stdinPath = {}, int keepFd = -1, const std::string& outputPath = {});
    // Standard input and output are copies of `input` and `output` (pipe
    // ends the caller keeps and closes); standard error goes to `errorPath`.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int input, int output, const std::string& errorPath);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int Pid() const { return Pid_; }
    bool Running();
    // The exit status (as a shell reports it: 128 + signal for a signal), or
    // nothing if the process is still running after `timeout`.
    std::optional<int> Wait(Clock::duration timeout);
    void Stop();

private:
    int Pid_ = -1;
    struct Redirections;
    void Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const Redirections& redirections);
    std::optional<int> Status_;
};

// Runs a command to completion; returns its exit status (-1 on timeout,
// after killing it).
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               Clock::duration timeout, const std::string& stdinPath = {},
               const std::string& outputPath = {});

// What process `pid` and its children are doing (tools/thread-stacks): each
// one's state and its threads' backtraces, for a test that found it hung.
std::string ThreadStacks(int pid);

// The target's children write to log files among the artifacts; this one
// is shown in the test's output when the running test has failed, and is
// removed either way.
void ShowLogIfFailed(const std::string& path, const std::string& what);

// The current environment with `overrides` (NAME=VALUE) applied.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides);
// `environment` with `overrides` (NAME=VALUE) applied.
std::vector<std::string> Overridden(std::vector<std::string> environment,
                                    const std::vector<std::string>& overrides);

// Runs a command to completion; returns its exit status (as RunCommand) and
// what it wrote, kept meanwhile in a log among the artifacts named after
// `label`, which is removed.
struct CommandOutput {
    int Status;
    std::string Text;
};
CommandOutput RunForOutput(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, Clock::duration timeout,
                           const std::string& label);

// Runs a command to completion (RunForOutput); fails, with its output,
// unless it ends with status 0. `what` names the command in the message.
void RunOrFail(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               Clock::duration timeout, const std::string& label, const std::string& what);

}  // namespace e2e
