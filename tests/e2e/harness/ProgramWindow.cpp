#include "tests/e2e/harness/ProgramWindow.h"

#include "tests/e2e/harness/Support.h"

#include <filesystem>

namespace e2e {

std::unique_ptr<Process> ProgramWindow::Launch(const Target& target,
                                               const std::vector<std::string>& environment,
                                               const std::string& log, Clock::duration timeout,
                                               const std::function<bool()>& shown,
                                               const std::string& window)
{
    if (target.Command.empty())
        Fail("no program given for target " + target.Name);
    std::filesystem::remove(log);
    auto program = std::make_unique<Process>(target.Command, environment, "", -1, log);
    bool found = false;
    WaitUntil(timeout, 50ms, [&] {
        found = shown();
        return found || !program->Running();
    });
    if (found)
        return program;
    if (!program->Running()) {
        const std::string output = ReadText(log);
        Fail("'" + Joined(target.Command) + "' ended with status " +
             std::to_string(program->Wait(0s).value_or(-1)) + " before showing its " + window +
             (output.empty() ? "" : ":\n" + output));
    }
    Fail("no " + window + " appeared");
}

Image ProgramWindow::WaitFor(const std::function<bool(const Image&)>& done,
                             Clock::duration timeout) const
{
    Image shot;
    WaitUntil(timeout, 20ms, [&] {
        shot = Screenshot();
        return done(shot);
    });
    return shot;
}

void ProgramWindow::GlideTo(int x, int y, int steps) const
{
    const Point from = Pointer();
    for (int i = 1; i <= steps; ++i)
        MoveTo(from.X + (x - from.X) * i / steps, from.Y + (y - from.Y) * i / steps);
}

Image ProgramWindow::HoldStill(int looks, Clock::duration timeout) const
{
    std::optional<Image> last;
    int still = 0;
    const bool settled = WaitUntil(timeout, 30ms, [&] {
        Image shot = Screenshot();
        still = last && shot == *last ? still + 1 : 0;
        last = std::move(shot);
        return still >= looks;
    });
    Trace(settled ? "settled" : "still changing");
    return *last;
}

}  // namespace e2e
