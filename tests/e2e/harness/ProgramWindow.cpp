#include "tests/e2e/harness/ProgramWindow.h"

#include "tests/e2e/harness/Support.h"

namespace e2e {

Image ProgramWindow::WaitFor(const std::function<bool(const Image&)>& done, Clock::duration timeout) const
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
